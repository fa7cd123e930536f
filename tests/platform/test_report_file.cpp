// The safe report writer: what a replaced report keeps of the old one, and
// the temporary files it leaves (none) or removes (those of killed runs).
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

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
    ASSERT_TRUE(replace_report_file(report, "new", later ? ReportSync::kLater : ReportSync::kEachFile)) << std::oct << mode;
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

TEST_F(ReportReplacement, RemovesOnlyTheLeftoversOfThisReport) {
  for (const char* name : {"vybros.out.tmp-Ab3xY9", "vybros.out.tmp-000000", "vybros.out.tmp-short",
                           "vybros.out.tmp-Ab3xY9z", "vybros.out.backup", "rasseiv.out.tmp-Ab3xY9"})
    test::write_file(dir.path() / name, "a complete copy");
  ASSERT_TRUE(replace_report_file(report, "new"));
  EXPECT_EQ(names(), (std::vector<std::string>{"rasseiv.out.tmp-Ab3xY9", "vybros.out", "vybros.out.backup",
                                               "vybros.out.tmp-Ab3xY9z", "vybros.out.tmp-short"}));
}

}  // namespace
}  // namespace km
