// The GIS code is a module of its own, karmitas-gis.so: the program links
// neither GDAL nor PROJ, and a site run whose module is missing, damaged,
// unloadable or not this build's writes every other file, says why in one
// line and ends with the status of a failed output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document_text.h"
#include "platform/program_exit.h"
#include "test_support.h"

namespace km {
namespace {

namespace fs = std::filesystem;

const fs::path kModule = fs::path(KARMITAS_BINARY).parent_path() / "karmitas-gis.so";

using test::command_output;

TEST(GisModule, OnlyTheModuleLinksGdalAndProj) {
  const std::string program = command_output(std::string("ldd ") + KARMITAS_BINARY);
  ASSERT_NE(program.find("libc.so"), std::string::npos) << program;
  EXPECT_EQ(program.find("libgdal"), std::string::npos) << program;
  EXPECT_EQ(program.find("libproj"), std::string::npos) << program;
  const std::string module = command_output("ldd " + kModule.string());
  EXPECT_NE(module.find("libgdal"), std::string::npos) << module;
  EXPECT_NE(module.find("libproj"), std::string::npos) << module;
}

struct SiteRun {
  int status = -1;
  std::vector<std::string> said;  // the program's own lines on standard error ("karmitas: ...")
  std::set<std::string> files;    // the names written into the output directory
};

// `program` runs the example site, placed in UTM zone 37N, into dir/out,
// with `library_path` as LD_LIBRARY_PATH when not empty.
SiteRun run_site(const fs::path& program, const fs::path& dir, const fs::path& library_path = {}) {
  std::string text = test::read_file(fs::path(KARMITAS_SOURCE_DIR) / "examples/site_boiler_house.toml");
  text.replace(text.find("[site]\n"), 7, "[site]\ncrs = \"EPSG:32637\"\norigin = [413000, 6180000]\n");
  test::write_file(dir / "site.toml", text);
  const std::string command = (library_path.empty() ? "" : "LD_LIBRARY_PATH=" + library_path.string() + " ") +
                              program.string() + " run " + (dir / "site.toml").string() + " --out " +
                              (dir / "out").string() + " > /dev/null 2> " + (dir / "err.txt").string();
  const int raw = std::system(command.c_str());
  SiteRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream err(test::read_file(dir / "err.txt"));
  for (std::string line; std::getline(err, line);)
    if (line.rfind("karmitas: ", 0) == 0) run.said.push_back(line);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir / "out", ec)) run.files.insert(entry.path().filename());
  return run;
}

bool is_gis_file(const std::string& name) {
  const std::string extension = fs::path(name).extension();
  return extension == ".geojson" || extension == ".prj" || name == "site.gpkg";
}

// A copy of the program beside a module cut to `module_bytes`, or beside
// none (nullopt), in a directory of its own.
struct Installation {
  test::TempDir dir{"km-gis-module"};
  fs::path program = dir.path() / "karmitas";
  fs::path module = dir.path() / "karmitas-gis.so";

  explicit Installation(std::optional<std::string> module_bytes) {
    fs::copy_file(KARMITAS_BINARY, program);
    fs::permissions(program, fs::perms::owner_all);
    if (module_bytes) test::write_file(module, *module_bytes);
  }
};

TEST(GisModule, WithoutAWholeModuleASiteRunWritesEveryOtherFileAndSaysWhyInOneLine) {
  test::TempDir whole_dir("km-gis-module");
  const SiteRun whole = run_site(KARMITAS_BINARY, whole_dir.path());
  ASSERT_EQ(whole.status, 0);
  ASSERT_TRUE(whole.said.empty()) << whole.said[0];
  ASSERT_TRUE(whole.files.count("site.gpkg"));
  std::set<std::string> others;
  for (const std::string& name : whole.files)
    if (!is_gis_file(name)) others.insert(name);

  const std::string module = test::read_file(kModule);
  // Whole modules with one name changed: GDAL's (the dynamic loader's reason
  // is said) and the entry point's.
  const auto changed = [&](const std::string& from, const std::string& to) {
    std::string bytes = module;
    const std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
  };
  struct Broken {
    std::optional<std::string> bytes;
    std::string line_after_dir;  // the line after "karmitas: DIR: ", with MODULE for the module's path
  };
  const Broken kBroken[] = {
      {std::nullopt, "the GIS module is missing (looked for MODULE, "},
      {module.substr(0, module.size() / 2), "MODULE, the GIS module, is damaged: it is truncated"},
      {"not a library at all, but long enough to hold an ELF header's sixty-four bytes",
       "MODULE, the GIS module, is damaged: it is not an ELF file; no GIS files written"},
      {changed("libgdal.so.", "libgdXl.so."), "cannot load the GIS module MODULE (libgdXl.so."},
      {changed("karmitas_gis_files", "karmitas_gis_fileX"), "MODULE is not the GIS module; no GIS files written"},
      {test::read_file(OTHER_GIS_MODULE),
       "MODULE is the GIS module of another build (0.99 interface 0, sizes 1 2 3 4, the program's 1.00 interface 1, "
       "sizes "},
  };
  // The runs side by side, each in its own installation, every copy closed
  // before the first run starts (a child holding a copy open for writing
  // would make another's exec fail).
  std::vector<std::unique_ptr<Installation>> installed;
  for (const Broken& broken : kBroken) installed.push_back(std::make_unique<Installation>(broken.bytes));
  std::vector<std::future<SiteRun>> runs;
  for (const auto& one : installed)
    runs.push_back(std::async(std::launch::async, [&one] { return run_site(one->program, one->dir.path()); }));
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const Broken& broken = kBroken[k];
    const SiteRun run = runs[k].get();
    EXPECT_EQ(run.status, kExitOutputFailed) << broken.line_after_dir;
    EXPECT_EQ(run.files, others) << broken.line_after_dir;
    ASSERT_EQ(run.said.size(), 1u) << broken.line_after_dir;
    std::string expected = "karmitas: " + (installed[k]->dir.path() / "out").string() + ": " + broken.line_after_dir;
    expected.replace(expected.find("MODULE"), 6, installed[k]->module.string());
    EXPECT_EQ(run.said[0].substr(0, expected.size()), expected);
    EXPECT_TRUE(run.said[0].ends_with("; no GIS files written")) << run.said[0];
  }
}

// A library of the module's, from LD_LIBRARY_PATH, cut short: said in one
// line naming it, before the dynamic loader would have touched it.
TEST(GisModule, ADamagedLibraryFromTheLibraryPathIsOneLineNamingIt) {
  const std::string ldd = command_output("ldd " + kModule.string());
  const std::size_t arrow = ldd.find("=> ", ldd.find("libgdal"));
  ASSERT_NE(arrow, std::string::npos) << ldd;
  const fs::path gdal = ldd.substr(arrow + 3, ldd.find(' ', arrow + 3) - arrow - 3);
  Installation installed(test::read_file(kModule));
  const fs::path lib = installed.dir.path() / "lib";
  fs::create_directory(lib);
  const std::string whole = test::read_file(gdal);
  test::write_file(lib / gdal.filename(), whole.substr(0, whole.size() * 3 / 4));
  const SiteRun run = run_site(installed.program, installed.dir.path(), lib);
  EXPECT_EQ(run.status, kExitOutputFailed);
  ASSERT_EQ(run.said.size(), 1u);
  const std::string said = "karmitas: " + (installed.dir.path() / "out").string() + ": " +
                           (lib / gdal.filename()).string() +
                           ", a library of the GIS module, is damaged: it is truncated";
  EXPECT_EQ(run.said[0].substr(0, said.size()), said);
  EXPECT_TRUE(run.said[0].ends_with("; no GIS files written")) << run.said[0];
  EXPECT_TRUE(run.files.count("site.pdf"));
  EXPECT_FALSE(run.files.count("site.gpkg"));
}

}  // namespace
}  // namespace km
