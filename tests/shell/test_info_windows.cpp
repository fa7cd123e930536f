// The about and help windows opened from the main menu, in-process: what
// the golden screens (about, help) do not show, the painter's state, the
// closing and the wait.
#include <gtest/gtest.h>

#include "rig_keys.h"
#include "shell/entry.h"
#include "test_support.h"

namespace km::test {
namespace {

constexpr int kAnyKey = ' ';

struct WindowCase {
  const char* name;
  std::vector<int> open;  // keys after the logo that open the window
  int x2, y2;             // the window's lower right corner
  int status_x2;          // right end of its status-bar field
  int menu_item;
};
// Shown by its name in test listings, not as the bytes of the object.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

const WindowCase kWindows[] = {
    {"About", codes({kEnter}), 540, 380, 180, 332},
    {"Help", codes({kDown, kDown, kEnter}), 570, 420, 250, 392},
};

class InfoWindowTest : public ::testing::TestWithParam<WindowCase> {};

// The open window itself is the golden screens' (about, help).
TEST_P(InfoWindowTest, WaitsForAKeyWithTheBitmapFont) {
  const WindowCase& w = GetParam();
  ScreenHarness rig(std::vector<int>{kAnyKey} + w.open);
  EXPECT_EQ(rig.exit_status(run_program), kExitKeysExhausted);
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
