// Where runs write: never through a symbolic link the run did not make, a
// case file of the longest names written back, and runs side by side in one
// directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "case_test_files.h"
#include "cases/case_reader.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

const std::string kEntry =
    "[case.dispersion]\nMno2 = 20\nMso2 = 80\nh = 120\nd = 7.2\nw0 = 18.2\nu = 6.5\n"
    "dt = 115\nvw0 = 6.02\ntuh = 140\nalfa = 1.4\na = 160\nbf = 1\nhx = 200\nhy = 25\nn1 = 20\n";

// A planted link in a case directory's place and one in a report's place are
// refused alike, and what they point to stays empty.
TEST(OutputPaths, SymbolicLinksPlantedInTheOutputAreNotFollowed) {
  TempDir dir("km-output-links");
  write_file(dir.path() / "cases.toml", "[[case]]\nname = \"a\"\n" + kEntry + "[[case]]\nname = \"b\"\n" + kEntry);
  fs::create_directories(dir.path() / "out" / "b");
  fs::create_directory(dir.path() / "elsewhere");
  fs::create_directory_symlink("../elsewhere", dir.path() / "out" / "a");
  fs::create_symlink("../../elsewhere/planted", dir.path() / "out" / "b" / "rasseiv.out");
  const RunResult run = run_cases(dir.path(), {"cases.toml", "--out", "out"});
  EXPECT_EQ(run.status, 5);
  EXPECT_EQ(run.err,
            "karmitas: out/a: cannot make the directory: it is a symbolic link\n"
            "karmitas: out/b/rasseiv.out: cannot write: it is a symbolic link\n");
  EXPECT_EQ(entries(dir.path() / "elsewhere"), std::vector<std::string>{});
}

// The forms' case file under names up to the file-name limit is written back.
TEST(OutputPaths, ACaseFileOfTheLongestNamesIsWrittenBack) {
  TempDir dir("km-output-long");
  for (std::size_t length : {245u, 250u, 255u}) {
    const std::string name = std::string(length - 5, 'c') + ".toml";
    write_file(dir.path() / name, emission_toml(1));
    const RunResult run =
        run_karmitas("{Space}{Down}{Enter}{Enter}3{Enter}{Esc}", {"--case", name}, dir.path().string());
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "");
    const Result<CaseSet> set = read_case_file(dir.path() / name, KeysNeeded::Any);
    ASSERT_TRUE(set) << set.error();
    EXPECT_EQ(set->cases.front().emission->values.topl, 3) << length;
    fs::remove(dir.path() / name);
  }
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
}

// Esc ends the program and the forms' values cannot be written back: the
// reason on standard error, the file as it was.
TEST(OutputPaths, ACaseFileNotWrittenBackSaysWhy) {
  TempDir dir("km-output-kept");
  write_file(dir.path() / "case.toml", emission_toml(1));
  fs::permissions(dir.path() / "case.toml", fs::perms::owner_read);
  const RunResult run =
      run_karmitas("{Space}{Down}{Enter}{Enter}3{Enter}{Esc}", {"--case", "case.toml"}, dir.path().string());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "karmitas: case.toml: cannot write: it is read-only\n");
  EXPECT_EQ(read_file(dir.path() / "case.toml"), emission_toml(1));
}

// Six runs at once into one directory that holds their reports already:
// each run's clean-up leaves the others' temporary files alone.
TEST(OutputPaths, RunsSideBySideInOneDirectoryAllSucceed) {
  TempDir dir("km-output-side-by-side");
  std::string text;
  for (int k = 0; k < 40; ++k) text += "[[case]]\nname = \"c" + std::to_string(k) + "\"\n" + kEntry;
  write_file(dir.path() / "cases.toml", text);
  const std::string run = std::string(KARMITAS_BINARY) + " run cases.toml --out out --csv";
  std::string script = "cd '" + dir.path().string() + "' && " + run + " && failed=0 && for round in 1 2 3; do ";
  for (int k = 0; k < 6; ++k) script += run + " 2>> err.txt & p" + std::to_string(k) + "=$!; ";
  for (int k = 0; k < 6; ++k) script += "wait $p" + std::to_string(k) + " || failed=1; ";
  script += "done; exit $failed";
  EXPECT_EQ(std::system(script.c_str()), 0) << read_file(dir.path() / "err.txt");
  EXPECT_EQ(read_file(dir.path() / "err.txt"), "");
  EXPECT_EQ(entries(dir.path() / "out" / "c7"), (std::vector<std::string>{"profiles.csv", "rasseiv.out"}));
}

}  // namespace
}  // namespace km::test
