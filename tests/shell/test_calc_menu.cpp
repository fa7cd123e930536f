// The calculation menu and its question, in-process: moves, opening the two
// calculations, the question before a dispersion calculation without
// emission results.
#include <gtest/gtest.h>

#include "rig_keys.h"
#include "shell/calc_menu.h"
#include "shell/main_menu.h"
#include "test_support.h"

namespace km::test {
namespace {

// The desktop's menus with the calculation panel, as the main menu leaves
// them on "РАСЧЕТ", then run_calculation_menu with `keys`.
struct CalcMenu {
  // The two callbacks only count their calls. They capture this, so the object must stay where it
  // was built.
  explicit CalcMenu(std::vector<int> keys, std::int16_t emission_done = 0) : rig(std::move(keys)) {
    rig.state.emission_done = emission_done;
    rig.app.calc.emission = [this](App&) { ++emission_runs; };
    rig.app.calc.dispersion = [this](App&) { ++dispersion_runs; };
  }
  // Colour 5 stands for the desktop, so a pixel of 5 later means that nothing covers it. Tests
  // that close the menu expect -1, those whose keys run out while it waits expect
  // kExitKeysExhausted.
  int run() {
    rig.painter.setfillstyle(SOLID_FILL, 5);
    rig.painter.bar(0, 0, 639, 479);
    draw_main_menu(rig.app, 362);
    draw_calculation_menu(rig.app);
    return rig.exit_status(run_calculation_menu);
  }
  int px(int x, int y) const { return rig.pixel(x, y); }
  // item_y is the top row of a frame 30 pixels high: colour 3 on the left and top, 15 on the
  // bottom and right. Item 362 is sampled at (183, 377), (250, 362), (250, 392) and (328, 377).
  bool item_frame_at(int item_y) const {
    return px(183, item_y + 15) == 3 && px(250, item_y) == 3 && px(250, item_y + 30) == 15 &&
           px(328, item_y + 15) == 15;
  }
  // Looks at the sides only. Row 392 is both the bottom of the upper item's frame and the top of
  // the lower one's, so a horizontal edge there could belong to the highlighted neighbour.
  bool no_item_frame_at(int item_y) const {
    return px(183, item_y + 15) == 7 && px(184, item_y + 15) == 7 && px(328, item_y + 15) == 7 &&
           px(327, item_y + 15) == 7;
  }
  // Besides points of the dialog, this needs bare desktop at (250, 400), which lies within the
  // lower menu item: the calculation panel must be gone while the question is up.
  bool question_shown() const {
    return px(100, 200) == 15 && px(540, 200) == 3 && px(103, 150) == 3 && px(110, 150) == 1 && px(530, 160) == 1 &&
           px(140, 195) == 4 && px(150, 190) == 15 && px(10, 400) == 5 && px(250, 400) == 5;
  }
  ScreenHarness rig;
  int emission_runs = 0;
  int dispersion_runs = 0;
};

struct MoveCase {
  const char* name;
  std::vector<int> keys;
  int item_y;
};
// Shown by its name in test listings, not as the bytes of the object.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class CalcMenuMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CalcMenuMoveTest, HighlightLandsOnItem) {
  CalcMenu m(GetParam().keys);
  // The keys run out with the menu still waiting, so the surface shows the state after the last
  // key.
  EXPECT_EQ(m.run(), kExitKeysExhausted);
  const int other = GetParam().item_y == 362 ? 392 : 362;
  EXPECT_TRUE(m.item_frame_at(GetParam().item_y));
  EXPECT_TRUE(m.no_item_frame_at(other));
  EXPECT_EQ(m.emission_runs + m.dispersion_runs, 0);
}

// P and H have the codes 80 and 72, the scan codes of Down and Up, and work without the leading 0:
// P goes to 392, H back to 362, the second H wraps to 392.
const MoveCase kMoves[] = {
    {"StartsOnEmission", {}, 362},
    {"Down", codes({kDown}), 392},
    {"DownWrapsToEmission", codes({kDown, kDown}), 362},
    {"UpWrapsToDispersion", codes({kUp}), 392},
    {"LettersMove", {'P', 'H', 'H'}, 392},
    {"RightDoesNotOpen", codes({kRight}), 362},
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, CalcMenuMoveTest, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalcMenu, EscAndLeftCloseWithoutItemFrames) {
  // K is 75, the scan code of Left. The second script leaves from the lower item, so both
  // highlights are seen to be removed.
  for (const auto& keys : {codes({kEsc}), codes({kDown, kLeft}), std::vector<int>{'K'}}) {
    CalcMenu m(keys);
    EXPECT_EQ(m.run(), -1);
    EXPECT_TRUE(m.no_item_frame_at(362));
    EXPECT_TRUE(m.no_item_frame_at(392));
    EXPECT_EQ(m.px(181, 390), 15) << "the panel stays";
  }
}

TEST(CalcMenu, EnterOpensTheEmissionCalculationEachTime) {
  CalcMenu m(codes({kEnter, kEnter, kEsc}));
  EXPECT_EQ(m.run(), -1);
  EXPECT_EQ(m.emission_runs, 2);
  EXPECT_EQ(m.dispersion_runs, 0);
}

TEST(CalcMenu, DispersionAfterEmissionResultsStartsWithoutTheQuestion) {
  // No answer is scripted: a question would swallow the second Enter, and the count would not
  // reach 2.
  CalcMenu m(codes({kDown, kEnter, kEnter}), /*emission_done=*/1);
  EXPECT_EQ(m.run(), kExitKeysExhausted);
  EXPECT_EQ(m.dispersion_runs, 2);
  EXPECT_FALSE(m.question_shown());
}

TEST(CalcMenu, DispersionWithoutEmissionResultsAsksFirst) {
  CalcMenu m(codes({kDown, kEnter}));
  EXPECT_EQ(m.run(), kExitKeysExhausted);
  EXPECT_TRUE(m.question_shown());
  EXPECT_EQ(m.dispersion_runs, 0);
  EXPECT_EQ(m.rig.painter.text_font(), DEFAULT_FONT) << "the question sets the 8x8 font back";
}

struct AnswerCase {
  const char* name;
  int answer;
  int dispersion_runs;
};
// Shown by its name in test listings, not as the bytes of the object.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class QuestionAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(QuestionAnswerTest, OnlyLatinYStartsTheDispersionCalculation) {
  const AnswerCase& c = GetParam();
  CalcMenu m(codes({kDown, kEnter}) + std::vector<int>{c.answer});
  EXPECT_EQ(m.run(), kExitKeysExhausted);
  EXPECT_EQ(m.dispersion_runs, c.dispersion_runs);
  EXPECT_FALSE(m.question_shown());
  // The dialog area is removed.
  EXPECT_EQ(m.px(300, 200), 5);
  EXPECT_EQ(m.px(540, 280), 5);
  EXPECT_EQ(m.px(61, 460), 7);
  // Only a refusal is checked for restored menus; the highlight must still be on the item that
  // asked.
  if (c.dispersion_runs == 0) {
    // Both menus are back, "РАСЧЕТ" and "PАССЕИВАНИЯ" highlighted.
    EXPECT_EQ(m.px(24, 377), 3);
    EXPECT_EQ(m.px(2, 400), 1);
    EXPECT_TRUE(m.item_frame_at(392));
    EXPECT_TRUE(m.no_item_frame_at(362));
  }
}

// Enter refuses just as Esc does, although the same key opened the question.
const AnswerCase kAnswers[] = {
    {"SmallY", 'y', 1}, {"CapitalY", 'Y', 1}, {"N", 'N', 0},
    {"Esc", 27, 0},     {"Enter", 13, 0},     {"CyrillicLookalike", 0xA3, 0},
};

INSTANTIATE_TEST_SUITE_P(Answers, QuestionAnswerTest, ::testing::ValuesIn(kAnswers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalcMenu, AfterARefusedQuestionEnterAsksAgain) {
  // The highlight stays on the dispersion item after the refusal, so Enter alone reaches the
  // question again, and the script ends inside it.
  CalcMenu m(codes({kDown, kEnter}) + std::vector<int>{'n', kEnter});
  EXPECT_EQ(m.run(), kExitKeysExhausted);
  EXPECT_TRUE(m.question_shown());
}

TEST(CalcMenu, CalculationsNotWiredDrawNothing) {
  CalcMenu m(codes({kEnter}));
  // Drops the counting callbacks set by the constructor. Enter then has nothing to start, and the
  // menu must keep its highlight and panel and wait for the next key.
  m.rig.app.calc = {};
  EXPECT_EQ(m.run(), kExitKeysExhausted);
  EXPECT_TRUE(m.item_frame_at(362));
  EXPECT_EQ(m.px(181, 390), 15);
}

}  // namespace
}  // namespace km::test
