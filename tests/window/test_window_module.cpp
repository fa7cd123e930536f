// The window machine is a module of its own: the program itself links no
// SDL (a headless run never loads it), and without the module a window is a
// start-up error that says where the module was looked for.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "test_support.h"
#include "x_session.h"

namespace km {
namespace {

std::string command_output(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

TEST(WindowModule, OnlyTheModuleLinksSdl) {
  const std::string program = command_output(std::string("ldd ") + KARMITAS_BINARY);
  ASSERT_NE(program.find("libc.so"), std::string::npos) << program;
  EXPECT_EQ(program.find("libSDL2"), std::string::npos) << program;
  const auto module = std::filesystem::path(KARMITAS_BINARY).parent_path() / "karmitas-window.so";
  EXPECT_NE(command_output("ldd " + module.string()).find("libSDL2"), std::string::npos);
}

TEST(WindowModule, MissingModuleIsAStartUpErrorNamingWhereItWasLookedFor) {
  test::TempDir dir;
  const auto alone = dir.path() / "karmitas";
  std::filesystem::copy_file(KARMITAS_BINARY, alone);
  std::filesystem::permissions(alone, std::filesystem::perms::owner_all);
  test::Child program({alone.string()}, {{"DISPLAY", ":0"}}, dir.path());
  EXPECT_EQ(program.wait(std::chrono::seconds(30)), 2);
  const std::string err = program.err();
  EXPECT_NE(err.find("the window module is missing"), std::string::npos) << err;
  EXPECT_NE(err.find((dir.path() / "karmitas-window.so").string()), std::string::npos) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

}  // namespace
}  // namespace km
