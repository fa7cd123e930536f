/*
 * The command line is checked at two levels: the parser is called in process with the program's
 * name put in front of the arguments, and then the built program is run and its exit status, both
 * output streams and its saved shots are compared. Three statuses appear throughout: 0 for a
 * normal end, 2 for refused arguments or a failed start, and 3 for a key script that runs out
 * while a key is still awaited. The program tests reach the binary through the helpers of
 * test_support.h, either with options filled in by hand or with a key script given as text.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "app/command_line.h"
#include "test_support.h"

namespace km {
namespace {

CommandLineOutcome parse(std::vector<std::string> args) {
  // The parser gets a list laid out like argv, so the program's name takes the first place. The
  // list is passed by value, and the insertion does not reach the caller.
  args.insert(args.begin(), "karmitas");
  return parse_command_line(args);
}

TEST(CommandLine, DefaultsOpenAWindowWithTheLocalClock) {
  const auto outcome = parse({});
  // ASSERT, not EXPECT: the lines below dereference the optional, so the test must stop here when
  // it is empty.
  ASSERT_TRUE(outcome.options);
  EXPECT_FALSE(outcome.options->headless);
  EXPECT_FALSE(outcome.options->keys_file);
  EXPECT_FALSE(outcome.options->shots_dir);
  EXPECT_FALSE(outcome.options->clock);
  // 0 stands for "no scale given". It cannot be confused with a typed value, because `--scale 0`
  // is refused in the table below.
  EXPECT_EQ(outcome.options->scale, 0);
}

TEST(CommandLine, EveryOptionIsTaken) {
  // Two values here are easy to break: "-" must be taken as the value of --keys although it starts
  // like an option, and the hour may have a single digit.
  const auto outcome = parse({"--headless", "--keys", "-", "--shots", "out/s", "--clock", "9:05", "--scale", "3"});
  ASSERT_TRUE(outcome.options) << outcome.err_text;
  EXPECT_TRUE(outcome.options->headless);
  EXPECT_EQ(outcome.options->keys_file, "-");
  EXPECT_EQ(outcome.options->shots_dir, "out/s");
  ASSERT_TRUE(outcome.options->clock);
  EXPECT_EQ(outcome.options->clock->hour, 9);
  EXPECT_EQ(outcome.options->clock->minute, 5);
  EXPECT_EQ(outcome.options->scale, 3);
}

struct UsageError {
  std::vector<std::string> args;
  const char* names;  // the option or argument the message names
  // GoogleTest finds this friend by argument-dependent lookup and prints the arguments of a failed
  // row with it instead of the raw bytes of the struct.
  friend void PrintTo(const UsageError& c, std::ostream* os) {
    for (const auto& a : c.args) *os << a << ' ';
  }
};

class CommandLineUsageError : public testing::TestWithParam<UsageError> {};

TEST_P(CommandLineUsageError, IsStatus2OnStandardError) {
  const auto outcome = parse(GetParam().args);
  EXPECT_FALSE(outcome.options);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out_text, "");
  EXPECT_NE(outcome.err_text.find(GetParam().names), std::string::npos) << outcome.err_text;
}

// Each row gives the arguments and a text that the message must contain. 24:00 and 10:60 are one
// past the last hour and the last minute, "1000" has no colon, and "10:" has no minutes. The last
// two rows refuse --own-case beside --case and beside the word `template`.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineUsageError,
    testing::Values(UsageError{{"--clock", "24:00"}, "--clock"}, UsageError{{"--clock", "10:60"}, "--clock"},
                    UsageError{{"--clock", "1000"}, "--clock"}, UsageError{{"--clock", "a:b"}, "--clock"},
                    UsageError{{"--clock", "10:"}, "--clock"}, UsageError{{"--scale", "0"}, "--scale"},
                    UsageError{{"--scale", "two"}, "--scale"}, UsageError{{"--keys"}, "--keys"},
                    UsageError{{"--bogus"}, "--bogus"}, UsageError{{"extra"}, "extra"},
                    UsageError{{"--own-case", "--case", "a.toml"}, "--own-case"},
                    UsageError{{"--own-case", "template"}, "--own-case"}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in test names, so other characters
      // become '_'. The index keeps rows apart that would otherwise come out alike. The first row,
      // "--clock" with "24:00", becomes "__clock24_00_0".
      std::string name;
      for (const auto& a : info.param.args)
        for (char c : a) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name + "_" + std::to_string(info.index);
    });

TEST(CommandLine, ClockTexts) {
  // The first and the last minute of the day are accepted. The refused texts have a sign, a
  // trailing letter after valid digits, and a three-digit hour.
  EXPECT_TRUE(parse_clock("0:00"));
  EXPECT_TRUE(parse_clock("23:59"));
  EXPECT_FALSE(parse_clock("-1:00"));
  EXPECT_FALSE(parse_clock("10:5x"));
  EXPECT_FALSE(parse_clock("123:00"));
}

// The program itself: what it prints and the status it ends with.
TEST(Program, HelpAndVersionGoToStandardOutputWithStatus0) {
  for (const char* flag : {"--help", "--version"}) {
    test::RunOptions options;
    options.args = {flag};
    const auto run = test::run_binary(options);
    EXPECT_EQ(run.status, 0) << flag;
    EXPECT_EQ(run.err, "") << flag;
    EXPECT_FALSE(run.out.empty()) << flag;
  }
  test::RunOptions options;
  options.args = {"--help"};
  EXPECT_NE(test::run_binary(options).out.find("--headless"), std::string::npos);
}

TEST(Program, UsageErrorIsStatus2) {
  test::RunOptions options;
  options.args = {"--headless", "--clock", "99:99"};
  const auto run = test::run_binary(options);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--clock"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(Program, MalformedKeyScriptNamesItsLine) {
  // The bad name is on the third line, after a comment line that must be counted too. The valid
  // {Enter} on the first line must not be played before the error is found, hence the check for no
  // shots.
  const auto run = test::run_karmitas("{Enter}\n# fine\n12{Eneter}\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("keys.txt:3:"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Eneter"), std::string::npos) << run.err;
  EXPECT_TRUE(run.shots.empty());
}

TEST(Program, MissingKeyScriptIsStatus2) {
  test::RunOptions options;
  options.args = {"--headless", "--keys", "/nonexistent/keys.txt"};
  const auto run = test::run_binary(options);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("/nonexistent/keys.txt"), std::string::npos) << run.err;
}

TEST(Program, ExhaustedScriptEndsWithStatus3AndOneShotMoreThanCodes) {
  // Enter, then an arrow: three codes, three reads, and the shot at exit.
  const auto run = test::run_karmitas("{Enter}{Down}");
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("key script exhausted"), std::string::npos) << run.err;
  // One shot for each of the three codes and one at exit make four. The size is asserted first,
  // because the loop would pass without checking anything if there were no shots.
  ASSERT_EQ(run.shots.size(), 4u);
  for (std::size_t k = 0; k < run.shots.size(); ++k) {
    char name[32];
    // The shots are numbered from 1 in four digits, so index 0 must be 0001.png. Comparing each
    // name by its index also shows that the numbering has no gaps.
    std::snprintf(name, sizeof name, "%04zu.png", k + 1);
    EXPECT_EQ(std::filesystem::path(run.shots[k]).filename(), name);
    const auto image = test::read_png_indices(run.shots[k]);
    ASSERT_TRUE(image) << run.shots[k];
    EXPECT_EQ(image->width, 640);
    EXPECT_EQ(image->height, 480);
  }
}

TEST(Program, EmptyScriptEndsAtTheFirstRead) {
  const auto run = test::run_karmitas("# nothing to type\n");
  EXPECT_EQ(run.status, 3);
  // Neither the comment nor its line break gives a key code, so only the shot at exit is left: 0 +
  // 1 = 1.
  EXPECT_EQ(run.shots.size(), 1u);
}

TEST(Program, EscInTheMainMenuEndsNormallyWithTheClosingBox) {
  // A key removes the logo; Esc leaves the main menu.
  const auto run = test::run_karmitas("{Enter}{Esc}");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Enter and Esc are one code each, and the shot at exit makes three.
  EXPECT_EQ(run.shots.size(), 3u);
  // Not a terminal: the box comes as plain lines, each at its column.
  EXPECT_NE(run.out.find("                     ╔════"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("КАРМИТАС"), std::string::npos);
}

TEST(Program, KeysFromStandardInput) {
  test::RunOptions options;
  options.args = {"--headless", "--keys", "-", "--clock", "10:00"};
  options.stdin_text = "{Enter}\n{Esc}\n";
  const auto run = test::run_binary(options);
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(Program, ShotsPathThatIsAFileIsAStartUpError) {
  test::TempDir dir;
  const auto file = dir.path() / "taken";
  // The stream is a temporary, so the file is closed and on disk before the program starts.
  std::ofstream(file) << "x";
  const auto run = test::run_karmitas("{Enter}{Esc}", {"--shots", file.string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
}

TEST(Program, WithoutADisplayTheWindowCannotOpenAndTheMessageNamesHeadless) {
  test::RunOptions options;
  // The driver choice is cleared together with both display variables. A driver set in the
  // environment of the test run could otherwise let the window open without a display.
  options.env = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
  const auto run = test::run_binary(options);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
  // Exactly one line break: the message is a single line, with nothing from a library around it.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(Program, AnUnreachableDisplayIsAStartUpErrorNotAnInvisibleWindow) {
  test::RunOptions options;
  // Unlike the test above, a display is named here, but no server is expected behind it. The
  // failure then comes from connecting, and it must be reported in the same way.
  options.env = {{"DISPLAY", ":12345"}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
  const auto run = test::run_binary(options);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(Program, FindsItsPictureLibraryFromAnyDirectory) {
  // Run from an empty directory: the pictures come from beside the program.
  const std::string library = test::test_picture_library();
  // Without the library this test would have nothing to look for, so it is skipped and not failed.
  if (!std::filesystem::exists(library)) GTEST_SKIP() << "no picture library built at " << library;
  const auto run = test::run_karmitas("{Enter}{Esc}");
  // The first shot is taken before Enter is read, while the logo is still on the screen.
  ASSERT_GE(run.shots.size(), 1u);
  const auto logo = test::read_png_indices(run.shots[0]);
  ASSERT_TRUE(logo);
  // The logo screen shows more than the plain desktop colours.
  std::array<int, 16> used{};
  // The pixels are palette indices from 0 to 15, and each one used sets its own slot to 1. The
  // count below is therefore the number of different colours, and at least five are needed.
  for (auto p : logo->pixels) used[p] = 1;
  EXPECT_GT(std::count(used.begin(), used.end(), 1), 4);
}

}  // namespace
}  // namespace km
