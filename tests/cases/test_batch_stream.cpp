// `karmitas run` on large files and many of them: a file read in pieces gives
// what a small one gives, whatever the threads and slices; the whole file is
// checked before anything is written; several files in one run; stop signals
// and a closed standard output end the run cleanly; a non-finite result is a
// refusal, never a null.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "case_test_files.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// `count` entries with both calculations, alternating methods and some with
// dispersion only, each with its own load.
std::string case_entries(int count, int first = 1) {
  // The name carries k itself, while the loads repeat: Bp and Df follow k % 1000, h follows k %
  // 50. For k = 7 the entry gets metod 2, Bp 50.49, Df 302.73 and h 107. Df peaks at 689.61, so it
  // stays below Dn. Calls whose ranges of k do not overlap give entries that can share one run.
  std::string text;
  for (int k = first; k < first + count; ++k) {
    text += "[[case]]\nname = \"load-" + std::to_string(k) + "\"\n";
    if (k % 5 != 0) {
      text += "[case.emission]\ntopl = 1\nwid_t = 1\ntip_gor = 1\ntip_zlul = 3\nprom = 2\nnk = 1\nmetod = " +
              std::to_string(k % 2 + 1) + "\nTag = 1600\nBp = " + std::to_string(50 + k % 1000 * 0.07) +
              "\nQpn = 22836\nVg = 6.58\nNp = 0.6\nSp = 0.3\nAp = 10.2\nag = 1.0\na = 1.4\na1 = 0.3\nVtr = 0\n"
              "dat = 0.04\nr = 10\ndW = 2.0\nDn = 694.4445\nDf = " +
              std::to_string(300 + k % 1000 * 0.39) + "\nnso21 = 0.2\nq3 = 0.1\nq4 = 0.5\n";
    }
    text += "[case.dispersion]\n";
    // An entry without an emission table has to bring Mno2 and Mso2 itself; the others leave both
    // keys out, which the run accepts beside an emission table.
    if (k % 5 == 0) text += "Mno2 = 20\nMso2 = 80\n";
    text += "h = " + std::to_string(100 + k % 50) +
            "\nd = 7.2\nw0 = 18.2\nu = 6.5\ndt = 115.5\nvw0 = 6.02\ntuh = 140.1\nalfa = 1.4\na = 140\nbf = 1\n"
            "hx = 200\nhy = 25\nn1 = 20\n";
  }
  return text;
}

// A comment that makes a file too large to be read whole: it is read in
// pieces of a few dozen entries.
std::string large_head() { return "# " + std::string(5 << 20, '=') + "\n"; }

// The files below `dir`, relative, with their bytes.
std::vector<std::pair<std::string, std::string>> tree(const fs::path& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  // A directory that was never made counts as an empty one, because the recursive iterator would
  // throw on it.
  if (!fs::exists(dir)) return files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files.emplace_back(fs::relative(e.path(), dir).string(), read_file(e.path()));
  // Directory iteration has no fixed order, so the list is sorted before two trees can be compared
  // with ==.
  std::sort(files.begin(), files.end());
  return files;
}

class LargeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(dir_.path() / "small.toml", case_entries(150));
    // The same 150 entries as small.toml behind one long comment line, so the results must match
    // and only the line numbers move down by one.
    write_file(dir_.path() / "large.toml", large_head() + case_entries(150));
    write_file(dir_.path() / "tiny.toml", case_entries(3));
  }
  TempDir dir_{"km-batch-large"};
};

TEST_F(LargeFile, GivesWhatTheFileReadWholeGivesWhateverTheThreads) {
  const RunResult whole = run_cases(dir_.path(), {"small.toml", "--json", "--csv", "--out", "whole"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  // One JSON line per case. Counting them here keeps the comparisons below from passing on two
  // outputs that are equally short.
  ASSERT_EQ(std::count(whole.out.begin(), whole.out.end(), '\n'), 150);
  for (const char* jobs : {"1", "3", "16"}) {
    // Each thread count gets a directory of its own, so files left by an earlier round cannot
    // stand in for ones this round failed to write.
    const std::string out = std::string("jobs") + jobs;
    const RunResult run = run_cases(dir_.path(), {"large.toml", "--json", "--csv", "--out", out, "--jobs", jobs});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, whole.out) << jobs;
    EXPECT_EQ(tree(dir_.path() / out), tree(dir_.path() / "whole")) << jobs;
  }
}

TEST_F(LargeFile, PartsConcatenatedAreTheWholeRun) {
  // More parts than cases: some are empty.
  for (const auto& [n, file] : {std::pair{2, "large.toml"}, {7, "large.toml"}, {5, "tiny.toml"}}) {
    const std::string whole_dir = std::string("whole-") + file;
    const RunResult whole = run_cases(dir_.path(), {file, "--json", "--out", whole_dir});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string parts_dir = "parts" + std::to_string(n);
    std::string joined;
    // The parts run in the order 1 to n and share one directory. Joining their output without
    // sorting requires each part to be a consecutive stretch of the file; 150 cases over 7 parts
    // also cannot divide evenly.
    for (int k = 1; k <= n; ++k) {
      const RunResult part = run_cases(
          dir_.path(), {file, "--json", "--out", parts_dir, "--part", std::to_string(k) + "/" + std::to_string(n)});
      ASSERT_EQ(part.status, 0) << part.err;
      joined += part.out;
    }
    EXPECT_EQ(joined, whole.out) << n << " parts";
    EXPECT_EQ(tree(dir_.path() / parts_dir), tree(dir_.path() / whole_dir)) << n << " parts";
  }
  // K above N is a usage error with status 2, unlike a part that is merely empty, which ends with
  // 0 above.
  const RunResult bad = run_cases(dir_.path(), {"large.toml", "--part", "3/2"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "karmitas: --part takes K/N, whole numbers with 1 <= K <= N, not '3/2'\n");
}

TEST_F(LargeFile, AFaultInTheLastCaseStopsTheRunBeforeAnythingIsWritten) {
  struct Fault {
    std::string text;
    std::string message;  // after "karmitas: large.toml:LINE"
  };
  const std::string text = large_head() + case_entries(150);
  const long last = 1 + std::count(text.begin(), text.begin() + static_cast<long>(text.rfind("[[case]]")), '\n');
  // The faults come from three different checks: syntax, known keys and unique names. In "x = = 1"
  // the second equals sign stands in column 5. A repeated name is reported at the header of its
  // entry, hence last and not last + 1.
  for (const Fault& f : {Fault{"x = = 1\n", ":" + std::to_string(last + 1) + ":5: "},
                         Fault{"nmae = 1\n", ":" + std::to_string(last + 1) + ": unknown key 'nmae'"},
                         Fault{"name = \"load-3\"\n", ":" + std::to_string(last) +
                                                          ": case 150: the name 'load-3' is already that of case 3"}}) {
    std::string broken = text;
    const std::size_t at = broken.rfind("name = ");
    // The replaced stretch includes the newline and each fault text ends with one, so the number
    // of lines does not change.
    broken.replace(at, broken.find('\n', at) + 1 - at, f.text);
    write_file(dir_.path() / "broken.toml", broken);
    const RunResult run = run_cases(dir_.path(), {"broken.toml", "--json", "--out", "never"});
    EXPECT_EQ(run.status, 2) << f.text;
    // rfind with position 0 matches only at the very start, which makes it a prefix test.
    EXPECT_EQ(run.err.rfind("karmitas: broken.toml" + f.message, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
    // The 149 entries before the fault are valid, so a run that wrote results while still reading
    // would have created this directory.
    EXPECT_FALSE(fs::exists(dir_.path() / "never"));
  }
}

TEST(BatchFiles, SeveralFilesPlaceEachCaseAsItsOwnFileWould) {
  TempDir dir("km-batch-files");
  write_file(dir.path() / "a.toml", case_entries(4));
  // Numbering starts at 5 because a.toml uses load-1 to load-4, and names must be unique across
  // all files of a run.
  write_file(dir.path() / "b.toml", large_head() + case_entries(40, 5));
  const RunResult a = run_cases(dir.path(), {"a.toml", "--json", "--out", "alone"});
  // Both single runs write into the same directory, so "alone" holds the union that the joint run
  // has to reproduce.
  const RunResult b = run_cases(dir.path(), {"b.toml", "--json", "--out", "alone"});
  const RunResult both = run_cases(dir.path(), {"a.toml", "b.toml", "--json", "--out", "both"});
  ASSERT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(both.out, a.out + b.out);
  EXPECT_EQ(tree(dir.path() / "both"), tree(dir.path() / "alone"));

  // Holds load-39 and load-40, both already in b.toml. That file starts at 5, so load-39 is its
  // case 39 - 5 + 1 = 35, the number expected in the message.
  write_file(dir.path() / "c.toml", case_entries(2, 39));
  const RunResult twice = run_cases(dir.path(), {"a.toml", "b.toml", "c.toml", "--json", "--out", "never"});
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err, "karmitas: c.toml:1: case 1: the name 'load-39' is already that of case 35 in b.toml\n");
  EXPECT_EQ(twice.out, "");

  // Files of one case each write into --out itself: together only when nothing is written.
  const std::string vti = example("emission_vti.toml").string(), richter = example("emission_richter.toml").string();
  const RunResult one_each = run_cases(dir.path(), {vti, richter, "--out", "never"});
  EXPECT_EQ(one_each.status, 2);
  EXPECT_EQ(one_each.err, "karmitas: " + richter + ": a file of one case, like " + vti +
                              ": both would write their reports into the same directory\n");
  EXPECT_FALSE(fs::exists(dir.path() / "never"));
  const RunResult json_only = run_cases(dir.path(), {vti, richter, "--json", "--no-reports"});
  EXPECT_EQ(json_only.status, 0) << json_only.err;
  EXPECT_EQ(std::count(json_only.out.begin(), json_only.out.end(), '\n'), 2);
}

TEST(BatchJson, KeepsItsBytesAndRefusesANonFiniteResult) {
  TempDir dir("km-batch-json");
  const RunResult run = run_cases(dir.path(), {example("load_variants.toml").string(), "--json", "--no-reports"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, read_file(fs::path(KARMITAS_SOURCE_DIR) / "tests/cases/golden/load_variants.jsonl"));

  // Df far above Dn: the Richter coefficient f overflows a 32-bit float.
  std::string text = read_file(example("emission_richter.toml"));
  // Both search strings are 13 characters long. If the example no longer contained one, replace
  // would throw on the missing position and the test would fail instead of running with unchanged
  // input.
  text.replace(text.find("Dn = 694.4445"), 13, "Dn = 0.0001");
  // 3e38 still fits a 32-bit float, whose largest value is about 3.4e38. The input is accepted and
  // the overflow arises only in the calculation, which is why the status is 4 and not the 2 of a
  // faulty file.
  text.replace(text.find("Df = 666.6667"), 13, "Df = 3e38");
  write_file(dir.path() / "overflow.toml", text);
  const RunResult refused = run_cases(dir.path(), {"overflow.toml", "--json", "--out", "out"});
  EXPECT_EQ(refused.status, 4);
  EXPECT_EQ(refused.err.rfind("karmitas: overflow.toml: emission: f: ", 0), 0u) << refused.err;
  EXPECT_EQ(refused.out.find("null"), std::string::npos) << refused.out;
  // A refused case still gets its JSON line, and that line must parse; it names the key in place
  // of the results.
  const nlohmann::json line = nlohmann::json::parse(refused.out);
  EXPECT_EQ(line["refused"], true);
  EXPECT_EQ(line["emission"]["refused"]["key"], "f");
  EXPECT_FALSE(line["emission"].contains("results"));
  EXPECT_FALSE(fs::exists(dir.path() / "out/vybros.out"));
}

// The program with its standard output on a pipe read here.
class PipedRun {
 public:
  // Starts the program at once. Standard error goes to a file, so the test has a single stream to
  // read and the child cannot block on a second full pipe.
  PipedRun(const fs::path& dir, const std::vector<std::string>& args) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    err_path_ = dir / "stderr.txt";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      const int err = ::open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(err, STDERR_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      // Comes after the opening of stderr.txt, whose path is built from dir and would no longer
      // resolve from inside it if dir were relative. Status 127 marks a child that never became
      // the program.
      if (::chdir(dir.c_str()) != 0) ::_exit(127);
      std::vector<std::string> all = {KARMITAS_BINARY, "run"};
      all.insert(all.end(), args.begin(), args.end());
      std::vector<char*> argv;
      // argv points into the strings of `all`, so that vector must not change between here and
      // execv.
      for (std::string& a : all) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(KARMITAS_BINARY, argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The parent has closed its copy of the write end; otherwise read would never report the end
    // of output after the child exits.
    read_end_ = out[0];
  }
  ~PipedRun() {
    // The pipe is closed before waiting: a child blocked on a full pipe would never exit if the
    // read end stayed open. This matters when a failed ASSERT leaves the test early.
    close_pipe();
    if (pid_ > 0 && status_ < 0) wait();
  }

  // Reads until the first whole line has come.
  std::string first_line() {
    while (text_.find('\n') == std::string::npos && read_some()) {
    }
    // With no newline in the text, npos + 1 wraps to 0 and the result is empty, which the tests
    // take as a failure.
    return text_.substr(0, text_.find('\n') + 1);
  }
  std::string rest() {
    while (read_some()) {
    }
    // Returns everything read since the start, including what first_line already consumed.
    return text_;
  }
  // Call it before wait(): once the child is reaped, its process number may belong to another
  // process.
  void signal(int s) { ::kill(pid_, s); }
  void close_pipe() {
    if (read_end_ >= 0) ::close(read_end_);
    read_end_ = -1;
  }
  int wait() {
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal maps to 1000 plus its number, outside the 0 to 255 of exit codes. A
    // program killed by SIGTERM gives 1015, whereas one that catches it and exits by itself gives
    // the expected 143, which is 128 + 15.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
    return status_;
  }
  std::string err() const { return read_file(err_path_); }

 private:
  bool read_some() {
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(read_end_, buffer, sizeof buffer)) < 0 && errno == EINTR) {
    }
    // Zero is the end of the output and a negative value an error; both stop the loops of the
    // callers.
    if (got <= 0) return false;
    text_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
  pid_t pid_ = -1;
  int read_end_ = -1;
  int status_ = -1;
  std::string text_;
  fs::path err_path_;
};

// Enough cases that their JSON fills the pipe many times over: the run is
// still writing when the signal comes, whatever the machine's speed.
TEST(BatchStop, ASignalEndsTheRunOnAWholeLineWithNoTemporaryFile) {
  TempDir dir("km-batch-stop");
  write_file(dir.path() / "cases.toml", large_head() + case_entries(3000));
  for (const auto& [sig, status, name] : {std::tuple{SIGTERM, 143, "SIGTERM"}, std::tuple{SIGINT, 130, "SIGINT"}}) {
    PipedRun run(dir.path(), {"cases.toml", "--json", "--out", "out", "--csv"});
    const std::string first = run.first_line();
    ASSERT_FALSE(first.empty());
    run.signal(sig);
    // Reading to the end must come before wait(), since the program may still be blocked writing
    // into the full pipe.
    const std::string all = run.rest();
    EXPECT_EQ(run.wait(), status) << name;
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), '\n');
    const long lines = std::count(all.begin(), all.end(), '\n');
    EXPECT_LT(lines, 3000) << name;
    std::size_t at = 0;
    for (long k = 1; k <= lines; ++k) {
      const std::size_t end = all.find('\n', at);
      // The case numbers must run 1, 2, 3 without a gap, so what was written is an unbroken
      // beginning of the full output.
      EXPECT_EQ(nlohmann::json::parse(all.substr(at, end - at))["case"], k);
      at = end + 1;
    }
    const std::string err = run.err();
    EXPECT_EQ(err.rfind(std::string("karmitas: stopped by ") + name + " after ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    for (const auto& [file, bytes] : tree(dir.path() / "out")) EXPECT_EQ(file.find(".tmp"), std::string::npos) << file;
  }
}

TEST(BatchStop, AClosedStandardOutputStopsTheRunWithOneLine) {
  TempDir dir("km-batch-pipe");
  write_file(dir.path() / "cases.toml", large_head() + case_entries(3000));
  PipedRun run(dir.path(), {"cases.toml", "--json", "--no-reports"});
  ASSERT_FALSE(run.first_line().empty());
  run.close_pipe();
  // A program killed by SIGPIPE would give 1013 here; 5 shows that it noticed the failed write and
  // ended by itself.
  EXPECT_EQ(run.wait(), 5);
  EXPECT_EQ(run.err(), "karmitas: standard output: closed by its reader; the run stops\n");
}

// Standard error on a pseudo-terminal: the progress line, taken off at the end.
TEST(BatchProgressLine, CountsTheCasesOnATerminalOnly) {
  TempDir dir("km-batch-progress");
  write_file(dir.path() / "cases.toml", case_entries(40));
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  // Copied before the fork, because ptsname returns a buffer that a later call may overwrite.
  const std::string side = ::ptsname(terminal);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int err = ::open(side.c_str(), O_WRONLY | O_NOCTTY);
    ::dup2(err, STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    if (::chdir(dir.path().c_str()) != 0) ::_exit(127);
    ::execl(KARMITAS_BINARY, KARMITAS_BINARY, "run", "cases.toml", "--json", "--no-reports", "--jobs", "2",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int raw = 0;
  // Nothing reads the terminal while the program runs, so its progress text has to fit the
  // terminal's buffer; a much longer run could block here.
  ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
  std::string shown;
  ::fcntl(terminal, F_SETFL, O_NONBLOCK);
  char buffer[4096];
  // The terminal is set non-blocking, so the loop ends when nothing is left instead of hanging.
  for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
    shown.append(buffer, static_cast<std::size_t>(got));
  ::close(terminal);
  EXPECT_NE(shown.find("karmitas: 40 of 40 cases, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" cases/s"), std::string::npos) << shown;
  // The last four bytes are a carriage return and the escape sequence that erases to the end of
  // the line. The size check keeps the subtraction from wrapping on shorter text.
  EXPECT_EQ(shown.size() >= 4 ? shown.substr(shown.size() - 4) : shown, "\r\033[K") << "taken off at the end";

  const RunResult piped = run_cases(dir.path(), {"cases.toml", "--json", "--no-reports"});
  EXPECT_EQ(piped.err, "");
}

}  // namespace
}  // namespace km::test
