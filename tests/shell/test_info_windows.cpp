// The about and help windows opened from the main menu, in-process.
#include <gtest/gtest.h>

#include "shell/entry.h"
#include "rig_keys.h"
#include "test_support.h"

namespace km::test {
namespace {

constexpr int kAnyKey = ' ';

struct WindowCase {
  const char* name;
  std::vector<int> open;  // keys after the logo that open the window
  int x1, y1, x2, y2;     // window
  int bar_y;              // a row inside the title bar
  int ok_x1, ok_y1, ok_x2, ok_y2;
  int sep_x, sep_y;
  int status_x2;
  int menu_item;
};

const WindowCase kWindows[] = {
    {"About", {13}, 100, 80, 540, 380, 92, 275, 340, 355, 360, 300, 320, 180, 332},
    {"Help", codes({kDown, kDown, kEnter}), 70, 60, 570, 420, 72, 280, 385, 360, 405, 300, 370, 250, 392},
};

class InfoWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(InfoWindowTest, DrawsTheWindowOverHiddenMenus) {
  const WindowCase& w = GetParam();
  ScreenHarness rig(std::vector<int>{kAnyKey} + w.open);
  EXPECT_EQ(rig.exit_status(run_program), kExitKeysExhausted);
  EXPECT_EQ(rig.pixel(w.x1, (w.y1 + w.y2) / 2), 15);
  EXPECT_EQ(rig.pixel(w.x2, (w.y1 + w.y2) / 2), 3);
  EXPECT_EQ(rig.pixel(w.x1 + 3, w.bar_y), 3);  // sunken title bar
  EXPECT_EQ(rig.pixel(w.x1 + 10, w.bar_y), 1);
  EXPECT_EQ(rig.pixel(w.ok_x1, w.ok_y1 + 5), 15);  // raised "OK"
  EXPECT_EQ(rig.pixel(w.ok_x2, w.ok_y1 + 5), 3);
  EXPECT_EQ(rig.pixel(w.sep_x, w.sep_y), 8);  // etched separator
  EXPECT_EQ(rig.pixel(w.sep_x, w.sep_y + 1), 15);
  EXPECT_EQ(rig.pixel(60, 465), 3);  // sunken status-bar field
  EXPECT_EQ(rig.pixel(w.status_x2, 465), 15);
  EXPECT_EQ(rig.pixel(10, 340), 5) << "the main menu is hidden";
  EXPECT_EQ(rig.pixel(20, 450), 5);
  EXPECT_EQ(rig.painter.text_font(), DEFAULT_FONT);
}

TEST_P(InfoWindowTest, AnyKeyClosesItWithTheButtonPressAndRedrawsTheMenu) {
  const WindowCase& w = GetParam();
  ScreenHarness rig(std::vector<int>{kAnyKey} + w.open + std::vector<int>{'q'});
  EXPECT_EQ(rig.exit_status(run_program), kExitKeysExhausted);
  EXPECT_EQ(rig.pixel(300, 200), 5);
  EXPECT_EQ(rig.pixel(w.x2, w.y2), 5);
  EXPECT_EQ(rig.pixel(61, 465), 7);
  EXPECT_EQ(rig.pixel(w.status_x2, 465), 7);
  EXPECT_EQ(rig.pixel(24, w.menu_item + 15), 3) << "draw_main_menu highlight";
  EXPECT_EQ(rig.pixel(90, 330), 15);
  for (int y = 360; y <= 424; y += 8) EXPECT_EQ(rig.pixel(250, y), 5) << "no calculation panel";
  // Splash 1512 ms, then 200 + 100 ms of button press.
  EXPECT_EQ(rig.machine.elapsed_ms(), 1512 + 300);
}

TEST_P(InfoWindowTest, ArrowClosesWithItsFirstCodeAndMovesWithItsSecond) {
  const WindowCase& w = GetParam();
  ScreenHarness rig(std::vector<int>{kAnyKey} + w.open + codes({kUp}));
  EXPECT_EQ(rig.exit_status(run_program), kExitKeysExhausted);
  const int moved = w.menu_item == 332 ? 422 : w.menu_item - 30;  // Up wraps from the first item
  EXPECT_EQ(rig.pixel(25, moved + 15), 3);
  EXPECT_EQ(rig.pixel(24, w.menu_item + 15), 7);
  EXPECT_EQ(rig.pixel(181, 390), moved == 362 ? 15 : 5);
}

INSTANTIATE_TEST_SUITE_P(Windows, InfoWindowTest, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace km::test
