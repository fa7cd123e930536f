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
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Messages, NoPictureLibraryIsOneLineNamingThePlacesSearched) {
  test::TempDir dir;
  const fs::path bin = dir.path() / "bin", work = dir.path() / "work";
  fs::create_directories(bin);
  fs::create_directories(work);
  fs::copy_file(KARMITAS_BINARY, bin / "karmitas");
  const int status = shell("cd '" + work.string() + "' && ../bin/karmitas --headless --keys /dev/null > out.txt 2> err.txt");
  EXPECT_EQ(status, 3);  // the empty script ends at the first key read: the program ran
  EXPECT_EQ(test::read_file(work / "err.txt"),
            "karmitas: no picture library pelmar.lib in " + work.string() + ", " +
                (dir.path() / "share" / "karmitas").string() + ", " + bin.string() +
                "; the screens go on without pictures\n"
                "karmitas: key script exhausted\n");
}

TEST(Messages, UnwritableShotDirectoryIsStatus2NamingIt) {
  // Nobody, not even the superuser, makes files in /proc/self.
  const auto run = test::run_karmitas("{Enter}{Esc}", {"--shots", "/proc/self"});
  EXPECT_EQ(run.status, 2);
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
  test::write_file(work / "keys.txt", "{Enter}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Esc}");
  const int status = shell("cd '" + work.string() + "' && unshare -m sh -c 'mount -t tmpfs -o size=40k tmpfs " +
                           shots.string() + " && " + KARMITAS_BINARY +
                           " --headless --keys keys.txt --clock 10:00 --shots " + shots.string() +
                           " > out.txt 2> err.txt; status=$?; cp -a " + shots.string() + "/. saved; exit $status'");
  if (!fs::exists(work / "saved")) GTEST_SKIP() << "no tmpfs mount here";
  EXPECT_EQ(status, 2);
  const std::string err = test::read_file(work / "err.txt");
  const std::string prefix = "karmitas: cannot write shot " + shots.string() + "/";
  ASSERT_EQ(err.rfind(prefix, 0), 0u) << err;
  EXPECT_EQ(err.substr(prefix.size() + 4), ".png: No space left on device\n") << err;
  const std::string failed = err.substr(prefix.size(), 8);
  EXPECT_FALSE(fs::exists(work / "saved" / failed)) << "no partial shot";
  int complete = 0;
  for (const auto& entry : fs::directory_iterator(work / "saved")) {
    EXPECT_TRUE(test::read_png_indices(entry.path().string())) << entry.path();
    ++complete;
  }
  EXPECT_GE(complete, 1);
  EXPECT_EQ(test::read_file(work / "out.txt"), "") << "no closing box after a failed shot";
}

}  // namespace
}  // namespace km
