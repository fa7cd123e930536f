// The report "rasseiv.out": its rows for example A, a golden report of a
// case that can be typed into the form, and its safe replacement on disk.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "core/text/cp866.h"
#include "dispersion/dispersion_report_file.h"
#include "dispersion_examples.h"
#include "platform/report_file.h"

namespace km {
namespace {

namespace fs = std::filesystem;
using test::read_file;

// The report's lines, split at CR LF (the first one is empty).
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each step jumps over the two-byte separator, so two separators in a row give an empty line
  // between them instead of being merged.
  for (std::size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(bytes.substr(start, at - start));
  // The text after the last separator is added even when it is empty: k separators give k + 1
  // lines, and an empty input gives one empty line.
  lines.push_back(bytes.substr(start));
  return lines;
}

// Splits a line at runs of blanks.
std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  // Extraction skips leading blanks as well, so a row can be compared by its values without fixing
  // the column widths.
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Gives each test an empty directory of its own. The process id and the test name in the path keep
// apart test processes that run at the same time.
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("km_disp_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same id and test name may have left behind; a
    // directory that does not exist is no error here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Returns bare names in whatever order the directory yields them. The tests expect at most one
  // entry, so they need no sorting.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }
  fs::path dir_;
};

TEST(DispersionReport, LineStructure) {
  const DispersionInputs in = test::example_a();
  const std::string bytes = dispersion_report(in, test::results_of(in));
  EXPECT_EQ(bytes.substr(0, 2), "\r\n");  // starts with an empty line
  EXPECT_NE(bytes.substr(bytes.size() - 2), "\r\n");
  // With the first line feed at index 1, bytes[at - 1] in the loop below stays inside the string.
  EXPECT_EQ(bytes.find('\n', 0), 1u);
  for (std::size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; ++at)
    ASSERT_EQ(bytes[at - 1], '\r') << "bare line feed at " << at;
  // Rows 1-21, n1 + 1 data rows, rows 23-32; rows 3 and 18 add an empty line each.
  EXPECT_EQ(lines_of(bytes).size(), 1u + 21 + 11 + 10 + 2);
}

TEST(DispersionReport, ExampleARows) {
  const DispersionInputs in = test::example_a();
  const std::vector<std::string> lines = lines_of(dispersion_report(in, test::results_of(in)));
  // The table header is line 23 (rows 3 and 18 start with an empty line).
  ASSERT_EQ(lines[23], "   X, м        Cx          Cxu        Y,м        Cy         Cyu"_cp.str());
  EXPECT_EQ(lines[24], "   2082.8      0.013      0.011      0.0      0.014       0.012");
  EXPECT_EQ(words_of(lines[34]), (std::vector<std::string>{"4082.8", "0.013", "0.011", "250.0", "0.010", "0.009"}));
  // At two decimals cm = 0.01403 and cmu = 0.01206 both print as 0.01, so this row and the next
  // differ in their labels alone.
  EXPECT_EQ(lines[38], "   БЕЗ УЧЕТА СКОРОСТИ ВЕТРА     :        0.01"_cp.str());
  EXPECT_EQ(lines[39], "   ПРИ ЗАДАННОЙ СКОРОСТИ ВЕТРА  :        0.01"_cp.str());
  EXPECT_EQ(lines[41], "   БЕЗ УЧЕТА СКОРОСТИ ВЕТРА     :        3082.79"_cp.str());
  EXPECT_EQ(lines[43], "3. ОПАСНАЯ СКОРОСТЬ ВЕТРА, м/c  :        8.88"_cp.str());
  // Sulphur before nitrogen; the step count as an integer.
  EXPECT_EQ(lines[5], "1. Количество выбросов оксидов серы, мг/м3 :          80.00"_cp.str());
  EXPECT_EQ(lines[6], "2. Количество выбросов оксидов азота, мг/м3 :         20.00"_cp.str());
  // The input numbered k stands at lines[k + 4], here 14 + 4 = 18.
  EXPECT_EQ(lines[18], "14.Расчетное число точек :                            10"_cp.str());
}

TEST(DispersionReport, OneStepHasTwoDataRows) {
  DispersionInputs in = test::example_a();
  in.n1 = 1;
  // 36 lines in all; the step count changes the number of data rows and nothing else.
  EXPECT_EQ(lines_of(dispersion_report(in, test::results_of(in))).size(), 1u + 21 + 2 + 10 + 2);
}

// A golden report, byte for byte. Inputs as typed into the form:
// 20, 80; 120, 7.2, 18.2, 6.5, 115, 6.02, 140; 1.4, 160, 1, 200, 25, 20.
TEST(DispersionReport, GoldenTypedCase) {
  const DispersionInputs in = test::typed_case();
  const std::string bytes = dispersion_report(in, test::results_of(in));
  const fs::path golden = fs::path(KARMITAS_SOURCE_DIR) / "tests/dispersion/golden/typed_case.out";
  // A missing golden file is created from the current output, but the test still fails, so unread
  // output does not pass on the run that made it. The typed-run test compares with the same file.
  if (!fs::exists(golden)) {
    std::ofstream(golden, std::ios::binary) << bytes;
    FAIL() << "golden report written to " << golden << "; check it and run again";
  }
  const std::string expected = read_file(golden);
  if (bytes != expected) {
    // The differing report goes beside the golden one as typed_case.ACTUAL.out, in binary so that
    // its CR LF pairs stay as they are.
    std::ofstream(fs::path(golden).replace_extension(".ACTUAL.out"), std::ios::binary) << bytes;
    FAIL() << "report differs from " << golden;
  }
}

using ReportFile = ScratchDir;

// The 100000 old bytes are longer than the new report, so overwriting without truncating would
// leave a tail of 'x'. The directory listing then shows that no temporary file remains.
TEST_F(ReportFile, ReplacesAnOlderLongerReportCompletely) {
  const fs::path target = dir_ / kDispersionReportName;
  std::ofstream(target, std::ios::binary) << std::string(100000, 'x');
  DispersionInputs in = test::example_a();
  in.n1 = 2;
  ASSERT_TRUE(write_dispersion_report(target, in, test::results_of(in)));
  EXPECT_EQ(read_file(target), dispersion_report(in, test::results_of(in)));
  EXPECT_EQ(entries(), std::vector<std::string>{kDispersionReportName});
}

TEST_F(ReportFile, FailedWriteKeepsTheOldReportAndLeavesNoTemporary) {
  const fs::path target = dir_ / kDispersionReportName;
  const std::string old_report = "old report\r\n";
  std::ofstream(target, std::ios::binary) << old_report;

  // A file-size limit below the report's size makes the write itself fail.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Only the soft limit is lowered. An unprivileged process could not raise a lowered hard limit
  // again, and the restore below would fail.
  rlimit small = saved;
  small.rlim_cur = 512;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const DispersionInputs in = test::example_a();
  // The outcome is kept and checked after the limit is restored, because the limit holds for the
  // whole process, including any log file the test program writes. With SIGXFSZ ignored, the
  // oversized write returns an error instead of ending the process.
  const bool written = write_dispersion_report(target, in, test::results_of(in)).ok();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(written);
  EXPECT_EQ(read_file(target), old_report);
  EXPECT_EQ(entries(), std::vector<std::string>{kDispersionReportName});
}

TEST_F(ReportFile, TargetThatCannotBeReplacedIsLeftAlone) {
  const fs::path target = dir_ / kDispersionReportName;
  // The subdirectory keeps the target from being empty, so neither a rename over it nor a plain
  // remove can succeed.
  fs::create_directories(target / "inside");  // a directory in the report's place
  EXPECT_FALSE(replace_report_file(target, "report"));
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(entries(), std::vector<std::string>{kDispersionReportName});
}

// The parent directory must not be created on the way: the scratch directory is still empty
// afterwards.
TEST_F(ReportFile, MissingDirectoryFails) {
  EXPECT_FALSE(replace_report_file(dir_ / "absent" / kDispersionReportName, "report"));
  EXPECT_TRUE(entries().empty());
}

}  // namespace
}  // namespace km
