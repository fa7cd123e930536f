// What `karmitas run` does with a site file beyond its calculation: the
// options sites do not apply refused by one line naming them, a site file
// with a case file refused with why, --jobs taken, and the site's directory
// replaced whole (the files of one run, what is not a site run's kept).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace km {
namespace {

namespace fs = std::filesystem;

const std::string kSite = std::string(KARMITAS_SOURCE_DIR) + "/tests/site_map/data/one_source.toml";
const std::string kCase = std::string(KARMITAS_SOURCE_DIR) + "/examples/dispersion_a.toml";

test::RunResult run(std::vector<std::string> args, const std::string& workdir = "") {
  test::RunOptions options;
  options.args = std::move(args);
  options.workdir = workdir;
  return test::run_binary(options);
}

std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SiteRunOptions, OptionsSitesDoNotApplyAreRefusedByOneLineNamingThem) {
  const struct {
    std::vector<std::string> options;
    std::string named;  // as the line names them
  } cases[] = {
      {{"--csv"}, "--csv does not apply"},
      {{"--png", "--encoding", "utf-8"}, "--png, --encoding do not apply"},
      {{"--documents"}, "--documents does not apply"},
      {{"--clock", "10:00"}, "--clock does not apply"},
      {{"--clock", "10:00", "--part", "1/2", "--csv"}, "--csv, --clock do not apply"},
      {{"--encoding", "cp866"}, "--encoding does not apply"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"run", kSite, "--out", "out"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const test::RunResult r = run(args);
    EXPECT_EQ(r.status, 2) << c.named;
    EXPECT_EQ(r.err.rfind("karmitas: " + c.named + " to site files (", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_FALSE(fs::exists(r.workdir / "out")) << c.named << ": nothing is written";
  }
  const test::RunResult mixed = run({"run", kSite, kCase, "--out", "out"});
  EXPECT_EQ(mixed.status, 2);
  EXPECT_EQ(mixed.err, "karmitas: " + kSite + " is a site file and " + kCase +
                           " a case file: one run takes files of one kind (a site's files and a case's reports would "
                           "meet in the same directories): run them apart\n");
}

TEST(SiteRunOptions, JobsAreTakenAndTheDirectoryHoldsTheFilesOfOneRun) {
  const test::RunResult first = run({"run", kSite, "--out", "out", "--jobs", "1"});
  ASSERT_EQ(first.status, 0) << first.err;
  const fs::path out = first.workdir / "out";
  const std::vector<std::string> written = names(out);
  const std::string field = test::read_file(out / "field.csv");
  // A file of an earlier run that this one does not write goes; one that no
  // site run writes makes the directory the user's: it stays, and so does the directory.
  for (const bool foreign : {false, true}) {
    test::write_file(out / "map-9999.svg", "old");
    if (foreign) test::write_file(out / "notes.txt", "mine");
    const test::RunResult again = run({"run", kSite, "--out", "out", "--jobs", "3"}, first.workdir.string());
    ASSERT_EQ(again.status, 0) << again.err;
    std::vector<std::string> expected = written;
    if (foreign) expected.push_back("notes.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(out), expected) << (foreign ? "with a file of the user's" : "site files only");
    EXPECT_EQ(test::read_file(out / "field.csv"), field) << "the same bytes whatever --jobs";
    for (const auto& e : fs::directory_iterator(first.workdir))
      EXPECT_EQ(e.path().filename().string().find(".karmitas-new-"), std::string::npos) << e.path();
  }
  EXPECT_EQ(test::read_file(out / "notes.txt"), "mine");
}

}  // namespace
}  // namespace km
