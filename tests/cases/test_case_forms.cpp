// `karmitas --case FILE`: the forms open filled from FILE, a completed
// calculation and Esc in a field write their values back, a missing FILE is
// created at the first write.
#include <gtest/gtest.h>

#include <string>

#include "case_test_files.h"
#include "cases/case_reader.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

const std::string kOpenEmissionForm = "{Space}{Down}{Enter}{Enter}";

std::string enters(int n) {
  std::string keys;
  for (int k = 0; k < n; ++k) keys += "{Enter}";
  return keys;
}

RunResult run_with_case(const fs::path& dir, const std::string& keys) {
  return run_karmitas(keys, {"--case", "case.toml"}, dir.string());
}

// The emission values the file holds now.
EmissionInputs emission_in(const fs::path& file) {
  const Result<CaseSet> set = read_case_file(file, KeysNeeded::Every);
  EXPECT_TRUE(set.ok()) << (set ? "" : set.error());
  return set && set->cases.front().emission ? set->cases.front().emission->values : EmissionInputs{};
}

fs::path golden(const char* name) { return fs::path(KARMITAS_SOURCE_DIR) / "tests/emission/golden" / name; }

TEST(CaseForms, OpenCalculateRewriteReopenAndEscKeepsTheValues) {
  TempDir dir("km-case-forms");
  write_file(dir.path() / "case.toml", emission_toml(1));

  // Every field offered with the file's value: Enter keeps it; the method is changed to 2.
  const RunResult changed = run_with_case(dir.path(), kOpenEmissionForm + enters(6) + "2{Enter}" + enters(19) +
                                                          "{Space}{Esc}{Esc}");
  ASSERT_EQ(changed.status, 0) << changed.err;
  EXPECT_EQ(read_file(dir.path() / "vybros.out"), read_file(golden("vybros_richter.out")));
  const std::string kept = read_file(dir.path() / "case.toml");
  EXPECT_NE(kept.find("\nmetod = 2           # "), std::string::npos) << kept;
  EXPECT_EQ(emission_in(dir.path() / "case.toml").metod, 2);

  // Reopened: the values are there to be kept again.
  fs::remove(dir.path() / "vybros.out");
  const RunResult reopened = run_with_case(dir.path(), kOpenEmissionForm + enters(26) + "{Space}{Esc}{Esc}");
  ASSERT_EQ(reopened.status, 0) << reopened.err;
  EXPECT_EQ(read_file(dir.path() / "vybros.out"), read_file(golden("vybros_richter.out")));

  // Esc in a field: the values accepted so far go to the file, the rest stay.
  const RunResult escaped = run_with_case(dir.path(), kOpenEmissionForm + "3{Enter}{Enter}{Esc}");
  EXPECT_EQ(escaped.status, 1);
  const EmissionInputs after = emission_in(dir.path() / "case.toml");
  EXPECT_EQ(after.topl, 3);
  EXPECT_EQ(after.metod, 2);
  EXPECT_EQ(after.Bp, 111.1f);
  EXPECT_EQ(after.Vtr, 1.0e-10f);
}

TEST(CaseForms, AFileThatCannotBeReplacedStaysWholeWithTheNotice) {
  TempDir dir("km-case-forms-readonly");
  const fs::path file = dir.path() / "case.toml";
  write_file(file, emission_toml(1));
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Logo, menus and 26 fields are 31 codes, the VTI line and the results 2
  // more: the 34th code is read under the notice.
  const RunResult run = run_with_case(dir.path(), kOpenEmissionForm + enters(26) + "{Enter}{Space}{Space}{Esc}{Esc}");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(read_file(file), emission_toml(1));
  ASSERT_GE(run.shots.size(), 35u);
  const auto notice = read_png_indices(run.shots[33]);
  const auto after = read_png_indices(run.shots[34]);
  ASSERT_TRUE(notice && after);
  const auto red_in_status_bar = [](const IndexedImage& image) {
    int red = 0;
    for (int y = 458; y <= 477; ++y)
      for (int x = 60; x <= 300; ++x) red += image.pixels[static_cast<std::size_t>(y * image.width + x)] == 4;
    return red;
  };
  EXPECT_GT(red_in_status_bar(*notice), 0) << "the notice in red";
  EXPECT_EQ(red_in_status_bar(*after), 0) << "gone after a key";
}

TEST(CaseForms, AMissingFileIsCreatedAtTheFirstWrite) {
  TempDir dir("km-case-forms-new");
  const RunResult run = run_with_case(dir.path(), kDispersionKeys);
  ASSERT_EQ(run.status, 0) << run.err;
  const Result<CaseSet> set = read_case_file(dir.path() / "case.toml", KeysNeeded::Every);
  ASSERT_TRUE(set.ok()) << (set ? "" : set.error());
  const Case& c = set->cases.front();
  EXPECT_FALSE(c.emission);
  ASSERT_TRUE(c.dispersion);
  const Result<CaseSet> typed = parse_case_text(kDispersionToml, "typed.toml", KeysNeeded::Every);
  for (const DispersionField& row : kDispersionFields)
    EXPECT_EQ(row.get(c.dispersion->values), row.get(typed->cases.front().dispersion->values)) << row.key;
}

TEST(CaseForms, TakeOneCaseOnly) {
  TempDir dir("km-case-forms-many");
  fs::copy_file(example("load_variants.toml"), dir.path() / "case.toml");
  const RunResult run = run_with_case(dir.path(), "{Space}");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "karmitas: case.toml: --case takes a file of one case ([emission], [dispersion]), not [[case]] "
                     "entries\n");
}

}  // namespace
}  // namespace km::test
