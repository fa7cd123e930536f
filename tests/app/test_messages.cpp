// What the program says on its standard streams outside the screens.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "test_support.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Runs `command` through the shell; gives its exit status.
int shell(const std::string& command) {
  // std::system returns a wait status, not the exit code. A command killed by a signal, or one
  // that could not be started, gives -1, which no exit code can equal.
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Messages, NoPictureLibraryIsOneLineNamingThePlacesSearched) {
  test::TempDir dir;
  const fs::path bin = dir.path() / "bin", work = dir.path() / "work";
  fs::create_directories(bin);
  fs::create_directories(work);
  // The program is copied alone into an empty tree, so that no picture library lies near it.
  fs::copy_file(KARMITAS_BINARY, bin / "karmitas");
  const int status =
      shell("cd '" + work.string() + "' && ../bin/karmitas --headless --keys /dev/null > out.txt 2> err.txt");
  EXPECT_EQ(status, 3);  // the empty script ends at the first key read: the program ran
  // The places are named in this order: the working directory, share/karmitas beside the program's
  // directory, and the program's own directory. The whole text is compared, so the warning must
  // also come before the message about the script.
  EXPECT_EQ(test::read_file(work / "err.txt"), "karmitas: no picture library pelmar.lib in " + work.string() + ", " +
                                                   (dir.path() / "share" / "karmitas").string() + ", " + bin.string() +
                                                   "; the screens go on without pictures\n"
                                                   "karmitas: key script exhausted\n");
}

test::RunResult run_with(std::vector<std::string> args) {
  test::RunOptions options;
  options.args = std::move(args);
  return test::run_binary(options);
}

// The command-line block of the README's "Command line" section.
std::vector<std::string> readme_usage() {
  // The block is the first run of lines indented by four spaces after the heading. A missing
  // heading gives an empty list, which the caller has to check.
  const std::string readme = test::read_file(fs::path(KARMITAS_SOURCE_DIR) / "README.md");
  const std::size_t section = readme.find("\n## Command line\n");
  std::vector<std::string> lines;
  if (section == std::string::npos) return lines;
  std::size_t at = readme.find("\n    ", section);
  while (at != std::string::npos && at + 5 < readme.size() && readme.compare(at, 5, "\n    ") == 0) {
    const std::size_t end = readme.find('\n', at + 1);
    // `at` is on the line break before the line, so the text starts 5 characters later. With `at`
    // 100 and `end` 120 it is the 15 characters from 105 to 119. If the last line has no line
    // break, `end` is npos, the rest of the file is taken and the loop ends.
    lines.push_back(readme.substr(at + 5, end - at - 5));
    // The line break that ends this line also begins the next one, so the block stops at the first
    // line that is not indented, a blank one included.
    at = end;
  }
  return lines;
}

TEST(Messages, HelpShowsTheUsageTheReadmeDocumentsAndNoParserNoise) {
  const auto run = run_with({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const auto usage = readme_usage();
  // Without this check an unreadable README or a renamed heading would let the loop pass with
  // nothing compared.
  ASSERT_FALSE(usage.empty());
  for (std::size_t k = 0; k < usage.size(); ++k) {
    // Later lines start with seven spaces, the width of "Usage: ", so the forms stand under each
    // other. The closing line break makes sure that nothing follows the documented text.
    const std::string shown = (k == 0 ? "Usage: " : "       ") + usage[k] + "\n";
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "in\n" << run.out;
  }
  for (const char* noise : {"HH:MM:", "INT in", "[1 - 64]", "{cp866", "Print this help"})
    EXPECT_EQ(run.out.find(noise), std::string::npos) << noise;
}

TEST(Messages, VersionIsTheOneTheScreensShow) {
  const auto run = run_with({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "karmitas 1.00\n");  // the screens: "ВЕРСИЯ 1.00"
}

TEST(Messages, EachBadValueNamesItsOptionAndWhatItTakes) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  // 0 and 65 are just outside the range of the scale. The very long clock value must be cut short
  // and marked with dots, so that the message stays readable. In the last case no c.toml is made:
  // the bad encoding has to be reported before the file is looked for.
  const Case cases[] = {
      {{"--scale", "abc"}, "--scale takes a whole number from 1 to 64, not 'abc'"},
      {{"--scale", "0"}, "--scale takes a whole number from 1 to 64, not '0'"},
      {{"--scale", "65"}, "--scale takes a whole number from 1 to 64, not '65'"},
      {{"--scale"}, "--scale takes N, and none was given"},
      {{"--clock", "24:00"}, "--clock takes a time of day HH:MM from 0:00 to 23:59, not '24:00'"},
      {{"--clock", std::string(1000, '9')},
       "--clock takes a time of day HH:MM from 0:00 to 23:59, not '99999999999999999999...'"},
      {{"--keys"}, "--keys takes FILE, and none was given"},
      {{"--bogus"}, "unknown option or argument --bogus (karmitas --help lists them)"},
      {{"run", "c.toml", "--encoding", "latin1"}, "--encoding takes cp866 or utf-8, not 'latin1'"},
  };
  for (const Case& c : cases) {
    const auto run = run_with(c.args);
    EXPECT_EQ(run.status, 2) << c.line;
    // Comparing the whole stream also proves that there is one line and no usage text after it.
    EXPECT_EQ(run.err, "karmitas: " + c.line + "\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST(Messages, AFailedWriteOfHelpOrVersionIsStatus2) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::TempDir dir;
  for (const char* flag : {"--help", "--version"}) {
    const std::string err = (dir.path() / "err.txt").string();
    // Every write to /dev/full fails for lack of space. Buffered output may meet that error only
    // when it is flushed, so the program has to check the flush and not just the printing.
    EXPECT_EQ(shell(std::string(KARMITAS_BINARY) + " " + flag + " > /dev/full 2> " + err), 2) << flag;
    EXPECT_EQ(test::read_file(err), "karmitas: cannot write to standard output: No space left on device\n");
    // `>&-` starts the program with standard output closed, which gives a different reason with
    // the same status.
    EXPECT_EQ(shell(std::string(KARMITAS_BINARY) + " " + flag + " >&- 2> " + err), 2) << flag;
    EXPECT_EQ(test::read_file(err), "karmitas: cannot write to standard output: Bad file descriptor\n");
  }
}

TEST(Messages, UnwritableShotDirectoryIsStatus2NamingIt) {
  // Nobody, not even the superuser, makes files in /proc/self.
  const auto run = test::run_karmitas("{Enter}{Esc}", {"--shots", "/proc/self"});
  EXPECT_EQ(run.status, 2);
  // rfind with position 0 tests for a prefix. The reason after it is left open, because it can
  // differ with the user who runs the test.
  EXPECT_EQ(run.err.rfind("karmitas: cannot write shots in /proc/self: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// A file system too small for the shots, in a mount name space of its own
// (the superuser's; skipped where it cannot be made).
TEST(Messages, AFullDiskEndsTheRunWithOneLineAndNoPartialShot) {
  if (shell("unshare -m true 2> /dev/null") != 0) GTEST_SKIP() << "no mount name space here";
  test::TempDir dir;
  const fs::path shots = dir.path() / "shots", work = dir.path() / "work";
  fs::create_directories(shots);
  fs::create_directories(work);
  // Enter and Esc are one code each and an arrow is two, so the script holds 1 + 8 * 2 + 1 = 18
  // codes. With the shot at exit that makes 19 shots, meant to be too many for 40 KiB.
  test::write_file(work / "keys.txt", "{Enter}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Esc}");
  // The mount exists only inside the name space and goes with it, so the shots are copied out
  // before the inner shell ends. The program's status is stored first, because cp would replace
  // `$?`.
  const int status =
      shell("cd '" + work.string() + "' && unshare -m sh -c 'mount -t tmpfs -o size=40k tmpfs " + shots.string() +
            " && " + KARMITAS_BINARY + " --headless --keys keys.txt --clock 10:00 --shots " + shots.string() +
            " > out.txt 2> err.txt; status=$?; cp -a " + shots.string() + "/. saved; exit $status'");
  if (!fs::exists(work / "saved")) GTEST_SKIP() << "no tmpfs mount here";
  EXPECT_EQ(status, 2);
  const std::string err = test::read_file(work / "err.txt");
  const std::string prefix = "karmitas: cannot write shot " + shots.string() + "/";
  ASSERT_EQ(err.rfind(prefix, 0), 0u) << err;
  // The four digits of the shot's number are skipped, since how many shots fit depends on their
  // size.
  EXPECT_EQ(err.substr(prefix.size() + 4), ".png: No space left on device\n") << err;
  // Four digits and ".png" make the 8 characters of the failed shot's name.
  const std::string failed = err.substr(prefix.size(), 8);
  EXPECT_FALSE(fs::exists(work / "saved" / failed)) << "no partial shot";
  int complete = 0;
  for (const auto& entry : fs::directory_iterator(work / "saved")) {
    // Every shot that was kept must decode as a whole PNG, so the shots before the failed one are
    // intact too.
    EXPECT_TRUE(test::read_png_indices(entry.path().string())) << entry.path();
    ++complete;
  }
  // At least one shot was written, so the disk filled up during the run and not at its start.
  EXPECT_GE(complete, 1);
  EXPECT_EQ(test::read_file(work / "out.txt"), "") << "no closing box after a failed shot";
}

// A report on a full file system: the reason in the one line, status 5.
TEST(Messages, AFullDiskNamesTheReasonAReportIsNotWritten) {
  if (shell("unshare -m true 2> /dev/null") != 0) GTEST_SKIP() << "no mount name space here";
  test::TempDir dir;
  const fs::path out = dir.path() / "out", work = dir.path() / "work";
  fs::create_directories(out);
  fs::create_directories(work);
  // 8192 bytes are the whole of the 8 KiB file system mounted below, so no room is left for the
  // report's text.
  test::write_file(work / "filler", std::string(8192, 'x'));
  // The semicolon after cp lets the program run even if the copy fails. The status is stored
  // before touch, which would replace `$?`.
  const int status = shell("cd '" + work.string() + "' && unshare -m sh -c 'mount -t tmpfs -o size=8k tmpfs " +
                           out.string() + " && cp filler " + out.string() + "/ 2> /dev/null; " + KARMITAS_BINARY +
                           " run " + KARMITAS_SOURCE_DIR + "/examples/emission_vti.toml --out " + out.string() +
                           " 2> err.txt; status=$?; touch mounted; exit $status'");
  if (!fs::exists(work / "mounted")) GTEST_SKIP() << "no tmpfs mount here";
  EXPECT_EQ(status, 5);
  EXPECT_EQ(test::read_file(work / "err.txt"),
            "karmitas: " + (out / "vybros.out").string() + ": cannot write: No space left on device\n");
}

}  // namespace
}  // namespace km
