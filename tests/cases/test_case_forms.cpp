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
  const RunResult changed =
      run_with_case(dir.path(), kOpenEmissionForm + enters(6) + "2{Enter}" + enters(19) + "{Space}{Esc}{Esc}");
  ASSERT_EQ(changed.status, 0) << changed.err;
  EXPECT_EQ(read_file(dir.path() / "vybros.out"), read_file(golden("vybros_richter.out")));
  const std::string kept = read_file(dir.path() / "case.toml");
  EXPECT_NE(kept.find("\nmetod = 2\n"), std::string::npos) << kept;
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

// The user's notes survive any number of write-backs: comments (also after
// a value), blank lines and the order of the keys stay, a changed value is
// replaced in place, a key or table the file lacked is added.
TEST(CaseForms, WriteBacksKeepTheUsersFile) {
  TempDir dir("km-case-forms-notes");
  std::string mine = emission_toml(1);
  mine.replace(mine.find("topl = 1\n"), 9, "# Блок 3, котел ТП-87\ntopl = 1    # уголь\n");
  mine.replace(mine.find("prom = 2\n"), 9, "\n# дальше по паспорту\nprom = 2\n");
  mine.replace(mine.find("metod = 1\n"), 10, "metod = 1   # ВТИ\n");
  mine.replace(mine.find("Bp = 111.1\n"), 11, "");
  mine.replace(mine.find("Ap = 10.2\n"), 10, "Ap = 10.20   # as the lab wrote it\n");
  mine += "\n# end of my notes\n";
  write_file(dir.path() / "case.toml", mine);

  // The method changed, the fuel consumption typed where the file had none.
  const RunResult first = run_with_case(dir.path(), kOpenEmissionForm + enters(6) + "2{Enter}" + enters(1) +
                                                        "111.1{Enter}" + enters(17) + "{Space}{Esc}{Esc}");
  ASSERT_EQ(first.status, 0) << first.err;
  std::string expected = mine;
  expected.replace(expected.find("metod = 1 "), 10, "metod = 2 ");
  expected.insert(expected.find("\n# end of my notes"), "Bp = 111.1          # расход топлива на котел, kg/s\n");
  EXPECT_EQ(read_file(dir.path() / "case.toml"), expected);

  // A dispersion calculation: its table goes at the end, the rest stays.
  const RunResult second = run_with_case(dir.path(), kDispersionKeys);
  ASSERT_EQ(second.status, 0) << second.err;
  const std::string after_second = read_file(dir.path() / "case.toml");
  EXPECT_EQ(after_second.substr(0, expected.size()), expected);
  EXPECT_EQ(after_second.substr(expected.size(), 14), "\n[dispersion]\n");
  const Result<CaseSet> set = read_case_file(dir.path() / "case.toml", KeysNeeded::Every);
  ASSERT_TRUE(set.ok()) << (set ? "" : set.error());
  const Result<CaseSet> typed = parse_case_text(kDispersionToml, "typed.toml", KeysNeeded::Every);
  for (const DispersionField& row : kDispersionFields) {
    if (is_emission_rate(row)) continue;
    EXPECT_EQ(row.get(set->cases.front().dispersion->values), row.get(typed->cases.front().dispersion->values))
        << row.key;
  }

  // Esc after a changed fuel code: only that value changes, its comment stays.
  const RunResult third = run_with_case(dir.path(), kOpenEmissionForm + "3{Enter}{Esc}");
  EXPECT_EQ(third.status, 1);
  std::string after_third = after_second;
  after_third.replace(after_third.find("topl = 1    # уголь"), 8, "topl = 3");
  EXPECT_EQ(read_file(dir.path() / "case.toml"), after_third);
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

// --own-case, as the desktop entry starts the program: the user's own case
// file in the data directory, made when missing, kept like --case FILE.
TEST(CaseForms, TheUsersOwnCaseFileLivesInTheDataDirectory) {
  TempDir home("km-own-case");
  const fs::path data = home.path() / "data";
  const struct {
    std::optional<std::string> xdg_data_home;
    fs::path file;
  } places[] = {{data.string(), data / "karmitas/last.toml"},
                {std::nullopt, home.path() / ".local/share/karmitas/last.toml"},
                {"relative/ignored", home.path() / ".local/share/karmitas/last.toml"}};
  for (const auto& place : places) {
    fs::remove_all(home.path() / ".local");
    RunOptions run;
    run.args = {"--headless", "--own-case", "--keys", "-"};
    run.stdin_text = kDispersionKeys;
    run.env = {{"HOME", home.path().string()}, {"XDG_DATA_HOME", place.xdg_data_home}};
    RunResult first = run_binary(run);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string kept = read_file(place.file);
    EXPECT_EQ(kept.rfind("# КАРМИТАС: your own case file", 0), 0u) << kept;
    EXPECT_NE(kept.find("\n[dispersion]\nMno2 = 20 "), std::string::npos) << kept;
    // The next start finds the values: Enter keeps each one.
    run.stdin_text = "{Space}{Down}{Enter}{Down}{Enter}Y" + enters(15) + "{Space}{Esc}{Esc}";
    RunResult second = run_binary(run);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(read_file(place.file), kept);
  }
}

TEST(CaseForms, TakeOneCaseOnly) {
  TempDir dir("km-case-forms-many");
  fs::copy_file(example("load_variants.toml"), dir.path() / "case.toml");
  const RunResult run = run_with_case(dir.path(), "{Space}");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "karmitas: case.toml: --case takes a file of one case ([emission], [dispersion]), not [[case]] "
            "entries\n");
}

}  // namespace
}  // namespace km::test
