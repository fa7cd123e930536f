// The safe report writer: what a replaced report keeps of the old one, and
// the temporary files it leaves (none) or removes (those of killed runs).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/output_file.h"
#include "platform/report_file.h"
#include "test_support.h"

namespace km {
namespace {

namespace fs = std::filesystem;

struct ReportReplacement : ::testing::Test {
  test::TempDir dir{"karmitas-report-file"};
  fs::path report = dir.path() / "vybros.out";

  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir.path())) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
  struct stat status() const {
    struct stat st {};
    EXPECT_EQ(::stat(report.c_str(), &st), 0);
    return st;
  }
};

TEST_F(ReportReplacement, KeepsTheOldReportsMode) {
  bool later = false;  // both ways of syncing
  for (mode_t mode : {0600, 0640, 0660, 0644, 0666, 0200}) {
    test::write_file(report, "old");
    ASSERT_EQ(::chmod(report.c_str(), mode), 0);
    later = !later;
    ASSERT_TRUE(replace_report_file(report, "new", later ? ReportSync::kLater : ReportSync::kEachFile))
        << std::oct << mode;
    EXPECT_EQ(test::read_file(report), "new");
    EXPECT_EQ(status().st_mode & 07777, mode) << std::oct << mode;
  }
  EXPECT_EQ(names(), std::vector<std::string>{"vybros.out"});
}

TEST_F(ReportReplacement, ANewReportIsAnOrdinaryFile) {
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(replace_report_file(report, "new"));
  ::umask(mask);
  EXPECT_EQ(status().st_mode & 07777, 0644u);
}

TEST_F(ReportReplacement, KeepsTheOldReportsOwnerWhereThatIsAllowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser gives a file to another user";
  test::write_file(report, "old");
  ASSERT_EQ(::chown(report.c_str(), 65534, 65534), 0);
  ASSERT_TRUE(replace_report_file(report, "new"));
  EXPECT_EQ(status().st_uid, 65534u);
  EXPECT_EQ(status().st_gid, 65534u);
}

// A process that has ended: its number names no running process (until it is reused).
pid_t ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

void make_old(const fs::path& file) {
  timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST_F(ReportReplacement, RemovesOnlyTheProvablyStaleLeftoversOfThisReport) {
  const std::string ended = std::to_string(ended_process());
  const std::string running = std::to_string(::getppid());
  const std::vector<std::string> kept = {
      "rasseiv.out.tmp-" + ended + "-Ab3xY9",  // another report's
      "vybros.out.backup",
      "vybros.out.tmp-" + ended + "-Ab3xY9z",  // not a temporary name
      "vybros.out.tmp-" + ended + "-short",
      "vybros.out.tmp-" + running + "-Ab3xY9",  // a writer that still runs
      "vybros.out.tmp-0" + ended + "-Ab3xY9",
  };
  for (const std::string& name : kept) test::write_file(dir.path() / name, "a complete copy");
  for (const std::string& name : kept) make_old(dir.path() / name);
  // Made by an ended process but after this one started: it could be from another machine's process.
  const std::string recent = "vybros.out.tmp-" + ended + "-Cd4zW0";
  test::write_file(dir.path() / recent, "a complete copy");
  // Clearly after the start: a file's time comes from a coarse clock that may
  // lag the start's estimate by a tick when the test runs right after it.
  timespec later[2] = {{::time(nullptr) + 60, 0}, {::time(nullptr) + 60, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() / recent).c_str(), later, 0), 0);
  const std::string stale = "vybros.out.tmp-" + ended + "-Ab3xY9";
  test::write_file(dir.path() / stale, "a complete copy");
  make_old(dir.path() / stale);

  ASSERT_TRUE(replace_report_file(report, "new"));
  std::vector<std::string> expected = kept;
  expected.push_back("vybros.out");
  expected.push_back(recent);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names(), expected);
}

// Writers in several processes into one directory, each replacing its own
// reports and all sharing one (as two programs on one --case file): every
// replacement succeeds, and nothing but the reports is left.
TEST_F(ReportReplacement, WritersInOneDirectoryLeaveEachOthersFilesAlone) {
  constexpr int kWriters = 6;
  constexpr int kRounds = 300;
  for (const char* name : {"shared.toml", "vybros.out", "rasseiv.out"}) test::write_file(dir.path() / name, "old");
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t child = ::fork();
    if (child == 0) {
      int failures = 0;
      for (int round = 0; round < kRounds; ++round) {
        const std::string text = "writer " + std::to_string(w) + " round " + std::to_string(round);
        failures += !replace_report_file(dir.path() / "shared.toml", text, ReportSync::kLater);
        failures +=
            !replace_report_file(dir.path() / (round % 2 ? "vybros.out" : "rasseiv.out"), text, ReportSync::kLater);
        failures += !replace_report_file(dir.path() / ("own-" + std::to_string(w)), text, ReportSync::kLater);
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    writers.push_back(child);
  }
  for (pid_t child : writers) {
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer's replacement failed";
  }
  std::vector<std::string> expected = {"rasseiv.out", "shared.toml", "vybros.out"};
  for (int w = 0; w < kWriters; ++w) expected.push_back("own-" + std::to_string(w));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names(), expected);
  EXPECT_EQ(test::read_file(dir.path() / "shared.toml").rfind("writer ", 0), 0u);
}

// Names up to the file-name limit: the temporary name is cut to fit, and a
// cut never splits a character.
TEST_F(ReportReplacement, ReplacesReportsOfTheLongestNames) {
  for (std::size_t length = 245; length <= 255; ++length) {
    std::string name(length - 5, 'a');
    name += length % 2 ? ".toml" : "\xD1\x84.tml";
    name.resize(length, 'b');
    const fs::path target = dir.path() / name;
    for (const char* text : {"first", "second"}) {
      ASSERT_TRUE(replace_report_file(target, text)) << length;
      EXPECT_EQ(test::read_file(target), text) << length;
    }
    fs::remove(target);
  }
  EXPECT_EQ(names(), std::vector<std::string>{});
}

// Why a replacement failed, in the one line; what is at the name stays.
TEST_F(ReportReplacement, AFailureNamesItsReason) {
  struct Row {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string reason;
  };
  const std::vector<Row> rows = {
      {"symbolic link", [](const fs::path& p) { fs::create_symlink("elsewhere", p); }, "it is a symbolic link"},
      {"directory", [](const fs::path& p) { fs::create_directory(p); }, "it is a directory"},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); }, "it is not a plain file"},
      {"read-only", [](const fs::path& p) { test::write_file(p, "old"), fs::permissions(p, fs::perms::owner_read); },
       "it is read-only"},
  };
  for (const Row& r : rows) {
    const fs::path target = dir.path() / r.what;
    r.make(target);
    const Result<void> written = replace_report_file(target, "new");
    ASSERT_FALSE(written) << r.what;
    EXPECT_EQ(written.error(), target.string() + ": cannot write: " + r.reason);
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));
  }
  const Result<void> missing = replace_report_file(dir.path() / "missing" / "vybros.out", "new");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(),
            (dir.path() / "missing" / "vybros.out").string() + ": cannot write: No such file or directory");
}

// An output file of bytes or of a writer's pieces lands whole under its name;
// a writer that fails part-way leaves the old file and no temporary.
TEST_F(ReportReplacement, AnOutputFileOfBytesOrOfPieces) {
  const auto pieces = [](std::vector<std::string> parts, bool fail) {
    return [parts, fail](const ByteSink& sink) -> Result<void> {
      for (const std::string& part : parts) KM_TRY(sink(part));
      if (fail) return Failure{"the writer failed"};
      return {};
    };
  };
  for (const ReportSync sync : {ReportSync::kEachFile, ReportSync::kLater}) {
    ASSERT_TRUE(write_output_file(dir.path(), {"vybros.out", "old"}, sync));
    EXPECT_EQ(test::read_file(report), "old");
    ASSERT_TRUE(write_output_file(dir.path(), {"vybros.out", "unused", pieces({"x,y\n", "", "1,2\n"}, false)}, sync));
    EXPECT_EQ(test::read_file(report), "x,y\n1,2\n");
    const Result<void> failed = write_output_file(dir.path(), {"vybros.out", {}, pieces({"half"}, true)}, sync);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), report.string() + ": cannot write: the writer failed");
    EXPECT_EQ(test::read_file(report), "x,y\n1,2\n");
    EXPECT_EQ(names(), std::vector<std::string>{"vybros.out"});
    fs::remove(report);
  }
}

}  // namespace
}  // namespace km
