/*
 * Key scripts are loaded by path and from standard input ("-"), and the error texts are compared
 * in full. Standard input belongs to the whole process, so a helper swaps descriptor 0 around a
 * single load and puts it back before the result is checked. The last test runs the program itself
 * and expects the loader's text after "karmitas: ", as one line with status 2.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/key_script_file.h"
#include "test_support.h"

namespace km {
namespace {

// Runs `body` with standard input replaced by `fd` (or closed for -1), then
// puts the old one back.
template <typename Body>
Result<std::vector<int>> with_stdin(int fd, Body body) {
  // The duplicate keeps the old standard input open while descriptor 0 is replaced, and restoring
  // depends on it. `fd` stays the caller's, who closes it afterwards.
  const int saved = ::dup(STDIN_FILENO);
  if (fd >= 0) {
    ::dup2(fd, STDIN_FILENO);
  } else {
    ::close(STDIN_FILENO);
  }
  // The result is held in a variable because standard input has to be restored before returning.
  Result<std::vector<int>> loaded = body();
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  return loaded;
}

struct ScriptFiles : ::testing::Test {
  // GoogleTest builds a new fixture object for each test, so the tests do not share a directory.
  test::TempDir dir{"karmitas-keys"};
  std::string path(const char* name) const { return (dir.path() / name).string(); }
};

TEST_F(ScriptFiles, ReadErrorsNameTheFileOrStandardInput) {
  // The two files lie on either side of the limit: one byte over it is refused, and exactly the
  // limit is accepted. Each '1' gives one code, so the accepted file yields as many codes as it
  // has bytes.
  test::write_file(path("big.txt"), std::string(kMaxKeyScriptBytes + 1, '1'));
  test::write_file(path("fits.txt"), std::string(kMaxKeyScriptBytes, '1'));
  const std::string folder = dir.path().string();
  EXPECT_EQ(load_key_script(folder).error(), "cannot read key script " + folder + ": Is a directory");
  EXPECT_EQ(load_key_script(path("absent.txt")).error(),
            "cannot read key script " + path("absent.txt") + ": No such file or directory");
  EXPECT_EQ(load_key_script(path("big.txt")).error(), "key script " + path("big.txt") + " is larger than 4 MiB");
  // /dev/zero never reaches an end, so the loader has to stop by counting the bytes it has read.
  EXPECT_EQ(load_key_script("/dev/zero").error(), "key script /dev/zero is larger than 4 MiB");
  const Result<std::vector<int>> fits = load_key_script(path("fits.txt"));
  ASSERT_TRUE(fits.ok()) << fits.error();
  EXPECT_EQ(fits->size(), kMaxKeyScriptBytes);

  // With descriptor 0 closed the read itself fails, and the message says "standard input" where a
  // path would stand.
  EXPECT_EQ(with_stdin(-1, [] { return load_key_script("-"); }).error(),
            "cannot read key script standard input: Bad file descriptor");
  // A directory can be opened for reading on Linux; only the read fails, so this reaches the read
  // error through a valid descriptor.
  const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder_fd, 0);
  EXPECT_EQ(with_stdin(folder_fd, [] { return load_key_script("-"); }).error(),
            "cannot read key script standard input: Is a directory");
  ::close(folder_fd);
}

TEST_F(ScriptFiles, MalformedScriptNamesFileAndLine) {
  // The byte C0 can never occur in valid UTF-8. It stands on the second line so that the line
  // number is tested as well.
  test::write_file(path("k.txt"), "{Enter}\n\xC0\xB2\n");
  EXPECT_EQ(load_key_script(path("k.txt")).error(), path("k.txt") + ":2: invalid UTF-8 (bytes C0 B2)");
  test::write_file(path("in.txt"), "1\n{Bad}\n");
  const int in = ::open(path("in.txt").c_str(), O_RDONLY);
  ASSERT_GE(in, 0);
  EXPECT_EQ(with_stdin(in, [] { return load_key_script("-"); }).error(), "standard input:2: unknown key name {Bad}");
  ::close(in);
}

TEST(Program, UnreadableKeyScriptIsStatus2WithOneLine) {
  test::TempDir dir;
  test::RunOptions options;
  options.args = {"--headless", "--keys", dir.path().string()};
  const auto run = test::run_binary(options);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "karmitas: cannot read key script " + dir.path().string() + ": Is a directory\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace km
