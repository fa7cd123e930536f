// The real program run headless on key scripts: exit statuses, the closing
// box on standard output, the clock, and the menu as the shots show it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/painter.h"
#include "platform/surface.h"
#include "test_support.h"

namespace km::test {
namespace {

IndexedImage last_shot(const RunResult& run) {
  EXPECT_FALSE(run.shots.empty());
  if (run.shots.empty()) return {};
  auto image = read_png_indices(run.shots.back());
  EXPECT_TRUE(image.has_value());
  return image.value_or(IndexedImage{});
}

TEST(ProgramRun, EscInTheMainMenuEndsWithStatusZeroAndTheClosingBox) {
  const RunResult run = run_karmitas("{Space} {Esc}");
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* line : {"╔════════════════════════════════╗", "║            КАРМИТАС            ║",
                           "║     Тепловых электростанций    ║", "║           Версия 1.0           ║",
                           "║          лицензия MIT          ║", "╚════════════════════════════════╝"})
    EXPECT_NE(run.out.find(std::string(21, ' ') + line), std::string::npos) << line << "\n" << run.out;
  const IndexedImage screen = last_shot(run);
  if (!screen.pixels.empty()) {
    EXPECT_EQ(screen.at(90, 400), 0) << "the screen is cleared";
  }
}

TEST(ProgramRun, ExitItemEndsWithStatusZero) {
  const RunResult run = run_karmitas("{Space} {Up} {Enter}");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("КАРМИТАС"), std::string::npos);
}

TEST(ProgramRun, EscInAFieldEditorEndsWithStatusOneAndTheClosingBox) {
  // "РАСЧЕТ" -> "ВЫБРОСОВ" opens the emission form, whose first field waits in an editor.
  const RunResult run = run_karmitas("{Space} {Down} {Enter} {Enter} {Esc}");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.out.find("║            КАРМИТАС            ║"), std::string::npos);
}

TEST(ProgramRun, MenuWrapsAndShowsTheCalculationPanelOnlyOnItsItem) {
  // Shots come before each code: [k] is the screen before code k.
  const RunResult run = run_karmitas("{Space} {Up} {Down} {Down}");
  ASSERT_GE(run.shots.size(), 8u);
  auto on_exit = read_png_indices(run.shots[3]);      // after Up: wrapped to "ВЫХОД"
  auto on_about = read_png_indices(run.shots[5]);     // after Down: back on "СПРАВКА"
  auto on_calc = read_png_indices(run.shots.back());  // after Down: "РАСЧЕТ"
  ASSERT_TRUE(on_exit && on_about && on_calc);
  EXPECT_EQ(on_exit->at(25, 437), 3);
  EXPECT_EQ(on_exit->at(100, 452), 15);
  EXPECT_EQ(on_exit->at(250, 400), 5);
  EXPECT_EQ(on_about->at(25, 347), 3);
  EXPECT_EQ(on_about->at(25, 437), 7);
  EXPECT_EQ(on_calc->at(25, 377), 3);
  EXPECT_EQ(on_calc->at(181, 390), 15);
  EXPECT_EQ(on_calc->at(330, 390), 3);
}

// The clock's glyphs must stand in their cells exactly as the texts drawn there.
struct ClockCase {
  const char* name;
  const char* clock;
  std::vector<std::pair<int, const char*>> texts;  // x, text at y = 465
};
// Shown by its name in test listings, not as the bytes of the object.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class ClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTest, DigitsStandInTheirCells) {
  const ClockCase& c = GetParam();
  const RunResult run = run_karmitas("{Space}", {"--clock", c.clock});
  const IndexedImage screen = last_shot(run);
  ASSERT_FALSE(screen.pixels.empty());

  auto expected_surface = std::make_unique<Surface>();
  Painter g(*expected_surface);
  g.setfillstyle(SOLID_FILL, 7);
  g.bar(571, 459, 636, 476);
  g.setcolor(3);
  for (const auto& [x, text] : c.texts) g.outtextxy(x, 465, text);

  int glyph_pixels = 0;
  for (int y = 459; y <= 476; ++y)
    for (int x = 571; x <= 636; ++x) {
      ASSERT_EQ(screen.at(x, y), expected_surface->pixel(x, y)) << x << "," << y;
      glyph_pixels += screen.at(x, y) == 3;
    }
  EXPECT_GT(glyph_pixels, 20);
  for (const auto& [x, text] : c.texts) {
    int in_cell = 0;
    for (int y = 465; y < 473; ++y)
      for (int cx = x; cx < x + 8; ++cx) in_cell += screen.at(cx, y) == 3;
    EXPECT_GT(in_cell, 0) << text << " at " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Times, ClockTest,
    ::testing::Values(ClockCase{"NineOhFive", "9:05", {{580, "9"}, {598, ":"}, {610, "0"}, {620, "5"}}},
                      ClockCase{"HalfPastTwo", "14:30", {{580, "14"}, {598, ":"}, {610, "30"}}},
                      ClockCase{"Midnight", "00:00", {{580, "0"}, {598, ":"}, {610, "0"}, {620, "0"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace km::test
