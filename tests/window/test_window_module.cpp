// The window machine is a module of its own: the program itself links no
// SDL (a headless run never loads it), and without the module a window is a
// start-up error that says where the module was looked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "document_text.h"
#include "test_support.h"
#include "x_session.h"

namespace km {
namespace {

using test::command_output;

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

// A display that cannot be opened is named in the one line.
TEST(WindowModule, ADisplayThatCannotBeOpenedIsNamed) {
  test::TempDir dir;
  for (const char* display : {":9", "nonexistent:0", "::::"}) {
    test::Child program({KARMITAS_BINARY}, {{"DISPLAY", display}}, dir.path());
    EXPECT_EQ(program.wait(std::chrono::seconds(30)), 2) << display;
    EXPECT_EQ(program.err(), "karmitas: cannot open the display \"" + std::string(display) +
                                 "\" named by DISPLAY (x11 not available); use --headless to run without a window\n");
  }
}

// The program and a window module cut to `module_bytes` (all of it when
// npos) in a directory of their own.
struct Installation {
  test::TempDir dir;
  std::filesystem::path program = dir.path() / "karmitas";
  std::filesystem::path module = dir.path() / "karmitas-window.so";

  explicit Installation(std::size_t module_bytes) {
    std::filesystem::copy_file(KARMITAS_BINARY, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::string whole =
        test::read_file(std::filesystem::path(KARMITAS_BINARY).parent_path() / "karmitas-window.so");
    test::write_file(module, whole.substr(0, module_bytes));
  }
};

// A damaged installation is one line and status 2, never a bus error.
TEST(WindowModule, ADamagedModuleIsOneLineNamingIt) {
  const std::size_t whole =
      std::filesystem::file_size(std::filesystem::path(KARMITAS_BINARY).parent_path() / "karmitas-window.so");
  for (std::size_t bytes : {std::size_t{0}, std::size_t{30}, std::size_t{4096}, whole / 2, whole - 1}) {
    Installation installed(bytes);
    test::Child program({installed.program.string()}, {{"DISPLAY", ":0"}}, installed.dir.path());
    EXPECT_EQ(program.wait(std::chrono::seconds(30)), 2) << bytes;
    const std::string err = program.err();
    EXPECT_EQ(err.rfind("karmitas: " + installed.module.string() + ", the window module, is damaged: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  Installation text(0);
  test::write_file(text.module, "not a library at all, but long enough to hold an ELF header's sixty-four bytes");
  test::Child program({text.program.string()}, {{"DISPLAY", ":0"}}, text.dir.path());
  EXPECT_EQ(program.wait(std::chrono::seconds(30)), 2);
  EXPECT_EQ(program.err(), "karmitas: " + text.module.string() +
                               ", the window module, is damaged: it is not an ELF file; use --headless to run "
                               "without a window\n");
}

// A truncated SDL that LD_LIBRARY_PATH puts before the system's.
TEST(WindowModule, ADamagedLibraryFromTheLibraryPathIsOneLineNamingIt) {
  Installation installed(std::string::npos);
  const std::string ldd = command_output("ldd " + installed.module.string());
  const std::size_t arrow = ldd.find("=> ", ldd.find("libSDL2"));
  ASSERT_NE(arrow, std::string::npos) << ldd;
  const std::string sdl = ldd.substr(arrow + 3, ldd.find(' ', arrow + 3) - arrow - 3);
  const std::string name = std::filesystem::path(sdl).filename().string();
  const std::filesystem::path lib = installed.dir.path() / "lib";
  std::filesystem::create_directory(lib);
  const std::string whole = test::read_file(sdl);
  test::write_file(lib / name, whole.substr(0, whole.size() * 3 / 4));
  test::Child program({installed.program.string()}, {{"DISPLAY", ":0"}, {"LD_LIBRARY_PATH", lib.string()}},
                      installed.dir.path());
  EXPECT_EQ(program.wait(std::chrono::seconds(30)), 2);
  const std::string err = program.err();
  EXPECT_EQ(
      err.rfind("karmitas: " + (lib / name).string() + ", a library of the window module, is damaged: it is truncated",
                0),
      0u)
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// A library SDL itself opens while it starts (not one the module names): a
// bus error when it is touched, said in one line.
TEST(WindowModule, ABusErrorWhileLoadingIsOneLine) {
  const std::string found = command_output("ldconfig -p | awk '$1 == \"libXcursor.so.1\" { print $NF; exit }'");
  if (found.empty()) GTEST_SKIP() << "no libXcursor.so.1 here";
  Installation installed(std::string::npos);
  const std::filesystem::path lib = installed.dir.path() / "lib";
  std::filesystem::create_directory(lib);
  const std::string whole = test::read_file(found.substr(0, found.size() - 1));
  test::write_file(lib / "libXcursor.so.1", whole.substr(0, whole.size() / 2));
  test::Child program({installed.program.string()}, {{"DISPLAY", ":0"}, {"LD_LIBRARY_PATH", lib.string()}},
                      installed.dir.path());
  EXPECT_EQ(program.wait(std::chrono::seconds(30)), 2);
  EXPECT_EQ(program.err(),
            "karmitas: the window module or a library it loads is damaged (a bus error while loading it); use "
            "--headless to run without a window\n");
}

}  // namespace
}  // namespace km
