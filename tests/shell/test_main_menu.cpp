// The desktop and the main menu, run in-process from the start of the
// program: highlight moves with wrap-around, the calculation panel preview,
// the logo key, leaving.
#include <gtest/gtest.h>

#include "rig_keys.h"
#include "shell/entry.h"
#include "test_support.h"

namespace km::test {
namespace {

constexpr int kAnyKey = ' ';

// Runs the program from its start with `keys` after the logo key.
struct Desktop {
  explicit Desktop(std::vector<int> keys) : rig(std::vector<int>{kAnyKey} + keys) {
    status = rig.exit_status(run_program);
  }
  int px(int x, int y) const { return rig.pixel(x, y); }
  // The sunken one-pixel highlight of the item at item_y, drawn from x = a1.
  bool highlight_at(int item_y, int a1) const {
    return px(a1, item_y + 15) == 3 && px(100, item_y) == 3 && px(100, item_y + 30) == 15 && px(178, item_y + 15) == 15;
  }
  bool no_frame_at(int item_y) const {
    return px(24, item_y + 15) == 7 && px(25, item_y + 15) == 7 && px(178, item_y + 15) == 7 &&
           px(177, item_y + 15) == 7;
  }
  bool calc_panel_shown() const { return px(181, 390) == 15 && px(250, 360) == 15 && px(330, 390) == 3; }
  bool calc_panel_area_clear() const {
    for (int x = 181; x <= 330; x += 7)
      for (int y = 360; y <= 424; y += 4)
        if (px(x, y) != 5) return false;
    return true;
  }
  ScreenHarness rig;
  int status;
};

// The desktop and the main menu themselves are the golden screen main_menu
// (colour indices); the palette they are shown in is the run's.
TEST(Desktop, TheRunsPaletteAfterTheLogo) {
  Desktop d({});
  EXPECT_EQ(d.status, kExitKeysExhausted);
  EXPECT_EQ(d.rig.surface.palette()[5], (Rgb6{0, 25, 25}));
  EXPECT_EQ(d.rig.surface.palette()[2], (Rgb6{0, 63, 0}));
  EXPECT_EQ(d.rig.surface.palette()[3], (Rgb6{0, 0, 0}));
}

TEST(Desktop, StartAndLogoTakeTheirTime) {
  Desktop d({});
  // Fade in 64 x 3 ms, hold 1 s, fade out 64 x 5 ms.
  EXPECT_EQ(d.rig.machine.elapsed_ms(), 64 * 3 + 1000 + 64 * 5);
}

struct MoveCase {
  const char* name;
  std::vector<int> keys;
  int item_y;
  int a1 = 25;  // draw_main_menu draws the highlight from 24, highlight_main_menu_item from 25
};
// Shown by its name in test listings, not as the bytes of the object.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MainMenuMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MainMenuMoveTest, HighlightLandsOnItem) {
  const MoveCase& c = GetParam();
  Desktop d(c.keys);
  EXPECT_EQ(d.status, kExitKeysExhausted);
  for (int y : {332, 362, 392, 422}) {
    if (y == c.item_y) {
      EXPECT_TRUE(d.highlight_at(y, c.a1)) << y;
      if (c.a1 == 25) {
        EXPECT_EQ(d.px(24, y + 15), 7) << "highlight_main_menu_item draws from x = 25";
      }
    } else {
      EXPECT_TRUE(d.no_frame_at(y)) << y;
    }
  }
  if (c.item_y == 362)
    EXPECT_TRUE(d.calc_panel_shown());
  else
    EXPECT_TRUE(d.calc_panel_area_clear());
}

const MoveCase kMoves[] = {
    {"DownOnce", codes({kDown}), 362},
    {"DownTwice", codes({kDown, kDown}), 392},
    {"DownToExit", codes({kDown, kDown, kDown}), 422},
    {"DownWrapsFromExitToAbout", codes({kDown, kDown, kDown, kDown, kDown}), 362},
    {"UpWrapsFromAboutToExit", codes({kUp}), 422},
    {"UpTwice", codes({kUp, kUp}), 392},
    {"OffTheCalculationItemRemovesThePanel", codes({kDown, kDown}), 392},
    {"BackOntoTheCalculationItem", codes({kUp, kUp, kUp}), 362},
    {"LettersPAndHMoveLikeArrows", {'P', 'P', 'H'}, 362},
    {"OtherKeysAreIgnored", {'x', 0, 'p', 'h', 75, 9}, 332, 24},
};

INSTANTIATE_TEST_SUITE_P(Keys, MainMenuMoveTest, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Desktop, ArrowPressedOnTheLogoActsInTheMenuWithItsSecondCode) {
  ScreenHarness rig(codes({kDown}));
  rig.exit_status(run_program);
  EXPECT_EQ(rig.pixel(25, 377), 3);
  EXPECT_EQ(rig.pixel(181, 390), 15) << "calculation panel";
}

TEST(Desktop, LeavingTheCalculationMenuKeepsItsPanelAndTheHighlight) {
  Desktop d(codes({kDown, kEnter, kDown, kEsc}));
  EXPECT_TRUE(d.highlight_at(362, 25));
  EXPECT_TRUE(d.calc_panel_shown());
  EXPECT_EQ(d.px(183, 377), 7) << "no item frame";
  EXPECT_EQ(d.px(183, 407), 7);
}

struct LeaveCase {
  const char* name;
  std::vector<int> keys;
};
// Shown by its name in test listings, not as the bytes of the object.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class MainMenuLeaveTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(MainMenuLeaveTest, ClearsTheScreenAndWritesTheClosingBox) {
  Desktop d(GetParam().keys);
  EXPECT_EQ(d.status, -1) << "run_program returns";
  EXPECT_EQ(d.rig.machine.codes_left(), 0u);
  EXPECT_EQ(d.px(320, 470), 0);
  EXPECT_EQ(d.px(90, 400), 0);
  MemoryConsole* console = d.rig.machine.memory_console();
  ASSERT_NE(console, nullptr);
  EXPECT_EQ(console->row_utf8(4).substr(21), "║            КАРМИТАС            ║");
  EXPECT_EQ(d.rig.machine.elapsed_ms(), 1512 + 200) << "the closing box stays 200 ms";
}

const LeaveCase kLeaves[] = {
    {"Esc", {27}},
    {"EscFromAnotherItem", codes({kDown, kDown, kEsc})},
    {"EnterOnExit", codes({kUp, kEnter})},
    {"RightOnExit", codes({kUp, kRight})},
    {"LetterMOnExit", codes({kUp}) + std::vector<int>{'M'}},
};

INSTANTIATE_TEST_SUITE_P(Keys, MainMenuLeaveTest, ::testing::ValuesIn(kLeaves),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace km::test
