// The report "vybros.out": its bytes against a golden file, its edge cases,
// and replacing it only after a complete write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/emission/emission_report.h"
#include "core/text/cp866.h"
#include "emission_examples.h"
#include "platform/report_file.h"
#include "test_support.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// The worked example as it can be typed into the form: at most n characters
// per field (Bp "111.1", Dn "694", Df "667"), and 0 typed as the editors'
// substitute 1e-10.
EmissionInputs typed_example(std::int16_t metod) {
  // Both methods start from the VTI example, so the two golden reports differ only through metod.
  EmissionInputs in = vti_example();
  in.metod = metod;
  in.Bp = 111.1f;
  in.Vtr = 1e-10f;
  in.Dn = 694;
  in.Df = 667;
  return in;
}

// Built from the source directory, so it does not depend on the directory the test runs in.
fs::path golden(const char* name) { return fs::path(KARMITAS_SOURCE_DIR) / "tests/emission/golden" / name; }

TEST(EmissionReport, MatchesTheGoldenReports) {
  struct Case {
    std::int16_t metod;
    const char* file;
  };
  for (const Case& c : {Case{1, "vybros_vti.out"}, Case{2, "vybros_richter.out"}}) {
    const EmissionInputs in = typed_example(c.metod);
    const std::string report = emission_report(in, results_of(in));
    // With the variable set, even to nothing, the golden file is overwritten before it is read
    // back. The comparison then proves nothing about the content, so look through the changed
    // files before keeping them.
    if (std::getenv("KARMITAS_UPDATE_GOLDEN") != nullptr) write_file(golden(c.file), report);
    EXPECT_EQ(report, read_file(golden(c.file))) << c.file;
  }
}

// The report opens with an empty line and ends with the note itself, with no line end after it.
TEST(EmissionReport, LineEndsAndEnds) {
  const std::string report = emission_report(vti_example(), results_of(vti_example()));
  EXPECT_EQ(report.substr(0, 2), "\r\n");
  const std::string note = "ПРИМЕЧАНИЕ: концентрация выбросов определена на уровне дыхания человека (1,5 м)"_cp.str();
  // Keeps the subtraction below from wrapping round when the report is shorter than the note.
  ASSERT_GE(report.size(), note.size());
  EXPECT_EQ(report.substr(report.size() - note.size()), note);
  // Checked from both sides: each LF needs a CR before it, and each CR an LF after it.
  for (std::size_t i = 0; i < report.size(); ++i) {
    if (report[i] == '\n') {
      ASSERT_TRUE(i > 0 && report[i - 1] == '\r') << "bare LF at " << i;
    }
    if (report[i] == '\r') {
      ASSERT_TRUE(i + 1 < report.size() && report[i + 1] == '\n') << "bare CR at " << i;
    }
  }
}

// The lines of the report without their CR LF.
std::vector<std::string> lines_of(const std::string& report) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = report.find("\r\n", start);
    // The piece after the last CR LF is kept too, so the closing note counts as a line: "\r\nA"
    // gives "" and "A".
    lines.push_back(report.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

// The nth (from 0) line that begins with a text.
std::string line_starting(const std::vector<std::string>& lines, const std::string& prefix_utf8, int nth) {
  // The lines are CP866 bytes, so the prefix has to be converted before comparing.
  const std::string prefix = to_cp866(prefix_utf8);
  // nth is counted down only on lines that match, since && skips it for the others; nth = 1 gives
  // the second match.
  for (const std::string& l : lines)
    if (l.rfind(prefix, 0) == 0 && nth-- == 0) return l;
  // Too few matches give an empty string; a caller's substr from column 47 then throws, which
  // fails the test.
  return std::string();
}

TEST(EmissionReport, LimitsAndColumns) {
  const std::vector<std::string> lines = lines_of(emission_report(vti_example(), results_of(vti_example())));
  // Hides the function of the same name, which is why the call inside is qualified with test::.
  auto line_starting = [&](const std::string& prefix_utf8, int nth) {
    return test::line_starting(lines, prefix_utf8, nth);
  };
  // Nitrogen oxides' limit with three decimals; vanadium's 0.002 as " 0.00".
  const std::string no2 = line_starting("1. ОКСИДЫ АЗОТА", 1);
  EXPECT_EQ(no2.substr(no2.size() - 6), " 0.085");
  const std::string v2o5 = line_starting("5. ПЕНТАОКСИД ВАННАДИЯ", 1);
  EXPECT_EQ(v2o5.substr(58), " 0.00");
  // Input values begin in column 47, result fields in columns 33 and 59.
  EXPECT_EQ(line_starting("1. Количество котлов", 0).substr(46), "1");
  // Offsets count from 0, so column 47 is offset 46. Bytes and columns agree because CP866 has one
  // byte per character.
  EXPECT_EQ(line_starting("6. Теплота сгорания", 0).substr(46), "22836.00");
  const std::string so2 = line_starting("2. ОКСИДЫ СЕРЫ", 0);
  EXPECT_EQ(so2.substr(32, 6), "514.67");
  // One further than the column's usual offset of 58: "514.67" takes six characters in a field of
  // five and pushes the rest of the line along. Carbon monoxide's " 2.24" fits, so its value
  // begins at 58.
  EXPECT_EQ(so2.substr(59), "703.95");
  const std::string co = line_starting("4. ОКСИД УГЛЕРОДА", 0);
  EXPECT_EQ(co.substr(32, 5), " 2.24");
  EXPECT_EQ(co.substr(58), "22.54");
}

TEST(EmissionReport, WideValuesWidenTheirLine) {
  EmissionInputs in = vti_example();
  in.Bp = 99999, in.Qpn = 99999, in.nk = 99;
  const EmissionOutcome o = calculate_emission(in);
  ASSERT_TRUE(o.results);
  const std::vector<std::string> lines = lines_of(emission_report(in, *o.results));
  EXPECT_EQ(line_starting(lines, "5. Расчетный расход", 0).substr(46), "99999.00");
  char mno2[64];
  std::snprintf(mno2, sizeof mno2, "%5.2f", static_cast<double>(o.results->Mno2));
  // Makes sure the value really outgrows its five characters; otherwise the next check would not
  // test widening.
  EXPECT_GT(std::string(mno2).size(), 5u);
  EXPECT_EQ(line_starting(lines, "1. ОКСИДЫ АЗОТА", 0).substr(32, std::string(mno2).size()), mno2);
}

// Replacing the report: the temporary file lands beside the old report and
// is gone afterwards, whatever happened.
class ReportFile : public ::testing::Test {
 protected:
  fs::path report() const { return dir.path() / kEmissionReportName; }
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir.path())) n.push_back(e.path().filename().string());
    return n;
  }
  TempDir dir{"karmitas-report"};
};

TEST_F(ReportFile, CreatesThenReplacesCompletely) {
  ASSERT_TRUE(replace_report_file(dir.path() / kEmissionReportName, "first, the longer report"));
  EXPECT_EQ(read_file(report()), "first, the longer report");
  // Shorter than the first text, so any remainder of the old content would show.
  ASSERT_TRUE(replace_report_file(dir.path() / kEmissionReportName, "second"));
  EXPECT_EQ(read_file(report()), "second");
  EXPECT_EQ(names(), std::vector<std::string>{kEmissionReportName});
  struct stat st {};
  ASSERT_EQ(::stat(report().c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IRGRP, 0u) << "an ordinary file, not a private temporary";
}

// Renaming over a file needs write permission on the directory, not on the file, so the read-only
// mode would not by itself prevent the replacement.
TEST_F(ReportFile, ReadOnlyReportStaysUnchanged) {
  write_file(report(), "old report");
  fs::permissions(report(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(replace_report_file(dir.path() / kEmissionReportName, "new report"));
  EXPECT_EQ(read_file(report()), "old report");
  EXPECT_EQ(names(), std::vector<std::string>{kEmissionReportName});
}

TEST_F(ReportFile, ADirectoryInTheReportsPlaceIsNotReplaced) {
  fs::create_directory(report());
  EXPECT_FALSE(replace_report_file(dir.path() / kEmissionReportName, "new report"));
  EXPECT_TRUE(fs::is_directory(report()));
  // The failed attempt must also leave no temporary file behind.
  EXPECT_EQ(names(), std::vector<std::string>{kEmissionReportName});
}

TEST_F(ReportFile, ReadOnlyDirectoryKeepsTheOldReport) {
  write_file(report(), "old report");
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // The superuser writes into read-only directories: the attempt is then made as "nobody".
  const auto attempt = [&] { return replace_report_file(dir.path() / kEmissionReportName, "new report"); };
  std::string error;
  if (::geteuid() == 0) {
    // Done in a child process, because the rights given up there could not be regained and the
    // parent still needs them.
    const pid_t child = ::fork();
    if (child == 0) {
      // The group goes first: once the user is no longer root, changing the group would be
      // refused.
      const bool dropped = ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0;
      ::_exit(!dropped ? 3 : attempt() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 1) << "3: could not become nobody, 0: written";
  } else {
    const Result<void> written = attempt();
    EXPECT_FALSE(written);
    if (!written) error = written.error();
  }
  // Entries cannot be deleted from a directory without write permission, so it is restored before
  // the scratch directory is cleared away.
  fs::permissions(dir.path(), fs::perms::owner_all);
  // Empty after the forked attempt, whose message stays in the child; the wording is checked only
  // when the test runs as an ordinary user.
  if (!error.empty()) {
    EXPECT_EQ(error, (dir.path() / kEmissionReportName).string() + ": cannot write: Permission denied");
  }
  EXPECT_EQ(read_file(report()), "old report");
  EXPECT_EQ(names(), std::vector<std::string>{kEmissionReportName});
}

TEST_F(ReportFile, MissingDirectoryFails) {
  EXPECT_FALSE(replace_report_file(dir.path() / "missing" / kEmissionReportName, "x"));
  // The missing directory must not be created on the way.
  EXPECT_TRUE(names().empty());
}

}  // namespace
}  // namespace km::test
