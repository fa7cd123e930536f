// What the program says on its standard streams outside the screens.
#include <sys/wait.h>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace km
