// The window under a real X server (Xvfb, with and without the small window
// manager twm): full screen and back, a scale that does not fit, the titles,
// the close request, and a window or display that goes away. What the
// window shows is read back from the server and compared with the headless
// program's shot of the same screen. Skipped when Xvfb is not installed.
#include <gtest/gtest.h>

#include <algorithm>

#include <X11/Xlib.h>

#include "platform/window/letterbox.h"
#include "test_support.h"
#include "x_session.h"

namespace km {
namespace {

using namespace std::chrono_literals;
using test::XSession;
namespace fs = std::filesystem;

// The main menu, as the headless program leaves it after the logo.
struct MainMenuPicture {
  IndexedImage indices;
  std::vector<Rgb8> palette;
};

const MainMenuPicture& main_menu_picture() {
  static const MainMenuPicture picture = [] {
    const auto run = test::run_karmitas("{Enter}");
    MainMenuPicture p;
    p.indices = test::read_png_indices(run.shots.back()).value_or(IndexedImage{});
    p.palette = test::read_png_palette(run.shots.back()).value_or(std::vector<Rgb8>{});
    return p;
  }();
  return picture;
}

// Pixels of a grabbed area that differ from the picture placed at `place`
// (relative to the area), black around it.
int mismatches(const std::vector<std::uint32_t>& grabbed, int width, int height, const PixelRect& place) {
  const MainMenuPicture& picture = main_menu_picture();
  if (grabbed.size() != static_cast<std::size_t>(width) * height || picture.indices.width != kScreenWidth)
    return width * height;
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t want = 0;
      if (x >= place.x && x < place.x + place.w && y >= place.y && y < place.y + place.h) {
        const Rgb8 c = picture.palette[picture.indices.at((x - place.x) * kScreenWidth / place.w,
                                                          (y - place.y) * kScreenHeight / place.h)];
        want = (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
      }
      wrong += grabbed[static_cast<std::size_t>(y) * width + x] != want;
    }
  }
  return wrong;
}

class RealWindow : public testing::Test {
 protected:
  void start_x(bool with_window_manager) {
    session_ = XSession::start(with_window_manager, dir_.path());
    if (!session_) GTEST_SKIP() << "Xvfb" << (with_window_manager ? " or twm" : "") << " is not installed";
  }

  // The program in the window, past the logo, in the main menu.
  void start_program(const std::vector<std::string>& extra = {}) {
    test::write_file(dir_.path() / "keys.txt", "{Enter}");
    std::vector<std::string> argv{KARMITAS_BINARY, "--keys", (dir_.path() / "keys.txt").string(), "--clock", "10:00"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    program_ = std::make_unique<test::Child>(
        argv,
        std::vector<std::pair<std::string, std::string>>{
            {"DISPLAY", session_->name()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}},
        dir_.path());
    ASSERT_TRUE(test::eventually([&] { return (window_ = session_->find_window("karmitas")) != 0; }, 30s))
        << program_->err();
  }

  // Whether the window shows the main menu whole at `scale`, centred in it.
  bool window_shows_main_menu(int scale) {
    window_ = session_->find_window("karmitas");
    const auto g = session_->geometry(window_);
    if (g.w != kScreenWidth * scale || g.h != kScreenHeight * scale) return false;
    return mismatches(session_->grab(g.x, g.y, g.w, g.h), g.w, g.h, letterbox(g.w, g.h)) == 0;
  }

  // For a failure's message: where the window is and how much of it is wrong.
  std::string describe_window() {
    const auto g = session_->geometry(window_);
    return "window at (" + std::to_string(g.x) + ", " + std::to_string(g.y) + ") " + std::to_string(g.w) + "x" +
           std::to_string(g.h) + ", " +
           std::to_string(mismatches(session_->grab(g.x, g.y, g.w, g.h), g.w, g.h, letterbox(g.w, g.h))) +
           " pixels differ";
  }

  bool screen_shows_main_menu_letterboxed() {
    const int w = XSession::kWidth, h = XSession::kHeight;
    return mismatches(session_->grab(0, 0, w, h), w, h, letterbox(w, h)) == 0;
  }

  // Ends the program by the close request a window manager sends.
  void close_and_expect_a_clean_end() {
    session_->request_close(window_);
    const auto status = program_->wait(30s);
    EXPECT_EQ(status, 0) << program_->err();
    EXPECT_NE(program_->out().find("КАРМИТАС"), std::string::npos) << "no closing box:\n" << program_->out();
  }

  void alt_enter_twice() {
    if (!XSession::can_type_keys()) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_TRUE(test::eventually([&] { return window_shows_main_menu(1); }))
        << "the window does not show the menu: " << describe_window();
    const auto windowed = session_->geometry(window_);
    ASSERT_TRUE(session_->type_keys(window_, "alt+Return"));
    EXPECT_TRUE(test::eventually([&] { return screen_shows_main_menu_letterboxed(); }))
        << "full screen does not show the whole picture at scale 2, centred, black around";
    ASSERT_TRUE(session_->type_keys(window_, "alt+Return"));
    EXPECT_TRUE(test::eventually([&] { return window_shows_main_menu(1); }))
        << "the windowed size did not come back: " << describe_window();
    const auto back = session_->geometry(window_);
    EXPECT_EQ(back.x, windowed.x);
    EXPECT_EQ(back.y, windowed.y);
    close_and_expect_a_clean_end();
  }

  test::TempDir dir_{"karmitas-x"};
  std::unique_ptr<XSession> session_;
  std::unique_ptr<test::Child> program_;
  ::Window window_ = 0;
};

TEST_F(RealWindow, AltEnterTwiceWithoutAWindowManager) {
  start_x(false);
  if (IsSkipped()) return;
  start_program({"--scale", "1"});
  if (HasFatalFailure()) return;
  alt_enter_twice();
}

TEST_F(RealWindow, AltEnterTwiceUnderTwm) {
  start_x(true);
  if (IsSkipped()) return;
  start_program({"--scale", "1"});
  if (HasFatalFailure()) return;
  alt_enter_twice();
}

TEST_F(RealWindow, ScaleThatDoesNotFitIsReducedWithOneLineAndTheTitleReadsInEveryProperty) {
  start_x(false);
  if (IsSkipped()) return;
  start_program({"--scale", "5"});
  if (HasFatalFailure()) return;
  EXPECT_TRUE(test::eventually([&] { return window_shows_main_menu(2); })) << describe_window();
  EXPECT_EQ(program_->err(), "karmitas: --scale 5 does not fit the desktop; using 2, the largest that fits\n");
  // The legacy title as compound text: ISO 8859-5 designated to the right half.
  const auto legacy = session_->property(window_, "WM_NAME");
  ASSERT_TRUE(legacy);
  EXPECT_EQ(legacy->second, "COMPOUND_TEXT");
  EXPECT_EQ(legacy->first, "\x1b\x2d\x4c\xba\xb0\xc0\xbc\xb8\xc2\xb0\xc1");
  const auto modern = session_->property(window_, "_NET_WM_NAME");
  ASSERT_TRUE(modern);
  EXPECT_EQ(modern->first, "КАРМИТАС");
  close_and_expect_a_clean_end();
}

// A case file that cannot be read: the window opens and shows the error
// line in a warning window until a key; then the status is 2.
TEST_F(RealWindow, ABrokenCaseFileIsShownInTheWindowUntilAKey) {
  start_x(false);
  if (IsSkipped()) return;
  const auto bad = dir_.path() / "bad.toml";
  test::write_file(bad, "[emission]\nBp = 111,1\n");
  const auto shots = dir_.path() / "shots";
  program_ = std::make_unique<test::Child>(
      std::vector<std::string>{KARMITAS_BINARY, "--case", bad.string(), "--scale", "1", "--clock", "10:00", "--shots",
                               shots.string()},
      std::vector<std::pair<std::string, std::string>>{
          {"DISPLAY", session_->name()}, {"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}},
      dir_.path());
  ASSERT_TRUE(test::eventually([&] { return (window_ = session_->find_window("karmitas")) != 0; }, 30s))
      << program_->err();
  const std::string line =
      "karmitas: " + bad.string() + ":2:9: '111,1' has a decimal comma: use a point as the decimal separator (111.1)\n";
  // The window shows the warning while the program waits for a key.
  std::vector<std::uint32_t> waiting;
  ASSERT_TRUE(test::eventually([&] {
    const auto g = session_->geometry(window_);
    if (g.w != kScreenWidth || g.h != kScreenHeight) return false;
    waiting = session_->grab(g.x, g.y, g.w, g.h);
    return waiting[150 * kScreenWidth + 110] != waiting[0];  // the title bar drawn on the desktop
  }));
  EXPECT_TRUE(program_->running()) << "it waits for a key";
  EXPECT_EQ(program_->err(), line);

  if (XSession::can_type_keys())
    ASSERT_TRUE(session_->type_keys(window_, "space"));
  else
    session_->request_close(window_);
  EXPECT_EQ(program_->wait(30s), 2);
  EXPECT_EQ(program_->err(), line);

  // The screen it left (the shot at the end) is the one shown: the warning
  // window, its title bar, its red sign and the line.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(shots)) names.push_back(e.path().string());
  std::sort(names.begin(), names.end());
  ASSERT_FALSE(names.empty());
  const auto shown = test::read_png_indices(names.back());
  const auto palette = test::read_png_palette(names.back());
  ASSERT_TRUE(shown && palette);
  EXPECT_EQ(shown->at(110, 150), 1);  // the blue title bar
  EXPECT_EQ(shown->at(140, 195), 4);  // the red sign
  int text = 0;
  for (int y = 170; y < 240; ++y)
    for (int x = 180; x < 530; ++x) text += shown->at(x, y) == 3;
  EXPECT_GT(text, 200) << "the error line";
  int differing = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) {
      const Rgb8 c = (*palette)[shown->at(x, y)];
      differing += waiting[static_cast<std::size_t>(y) * kScreenWidth + x] !=
                   ((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
    }
  EXPECT_EQ(differing, 0) << "the window showed this screen while it waited";
}

enum class Loss { kClientKilled, kWindowDestroyed, kServerEnded };

std::string loss_name(Loss loss) {
  switch (loss) {
    case Loss::kClientKilled: return "ClientKilled";
    case Loss::kWindowDestroyed: return "WindowDestroyed";
    case Loss::kServerEnded: return "ServerEnded";
  }
  return "";
}
void PrintTo(Loss loss, std::ostream* out) { *out << loss_name(loss); }

class WindowGone : public RealWindow, public testing::WithParamInterface<Loss> {};

TEST_P(WindowGone, EndsWithTheClosingBoxAndStatus2) {
  start_x(false);
  if (IsSkipped()) return;
  start_program({"--scale", "1"});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(test::eventually([&] { return window_shows_main_menu(1); }));
  switch (GetParam()) {
    case Loss::kClientKilled:
      XKillClient(session_->display(), window_);
      XSync(session_->display(), False);
      break;
    case Loss::kWindowDestroyed:
      XDestroyWindow(session_->display(), window_);
      XSync(session_->display(), False);
      break;
    case Loss::kServerEnded: session_->kill_server(); break;
  }
  const auto status = program_->wait(30s);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(program_->err(), "karmitas: the window was destroyed or the connection to its display was lost\n");
  EXPECT_NE(program_->out().find("КАРМИТАС"), std::string::npos) << "no closing box:\n" << program_->out();
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowGone,
                         testing::Values(Loss::kClientKilled, Loss::kWindowDestroyed, Loss::kServerEnded),
                         [](const testing::TestParamInfo<Loss>& info) { return loss_name(info.param); });

}  // namespace
}  // namespace km
