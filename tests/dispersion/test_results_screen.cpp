// The dispersion results screen: its texts for example A, its colours at
// the positions of the design, and the whole run from the key wait to the
// return to the calculation menu, with a report that can or cannot be written.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/test_support.h"
#include "core/dispersion/dispersion_report.h"
#include "core/text/cp866.h"
#include "dispersion/dispersion_screens.h"
#include "dispersion/results_panel.h"
#include "dispersion/results_screen.h"
#include "dispersion_examples.h"
#include "platform/key_codes.h"
#include "platform/png_writer.h"
#include "shell/palette_setup.h"

namespace km {
namespace {

namespace fs = std::filesystem;

TEST(ResultsPanel, ExampleATexts) {
  const std::vector<PanelRow> rows = results_panel_rows(test::results_of(test::example_a()));
  ASSERT_EQ(rows.size(), 11u);
  struct Expected {
    int y;
    int colour;
    std::string label, value;
  };
  const std::vector<Expected> expected = {
      {120, 4, "КООРДИНАТА МАКСИМАЛЬНОЙ СУММАРНОЙ"_cp.str(), ""},
      {140, 4, "ПРИЗЕМНОЙ КОНЦЕНТРАЦИИ"_cp.str(), ""},
      {160, 4, "ЗАГРЯЗНЯЮЩИХ ВЕЩЕСТВ, [ м ]"_cp.str(), ""},
      {190, 3, "ПРИ ЗАДАННОЙ СКОРОСТИ ВЕТРА"_cp.str(), "3119"},
      {210, 3, "БЕЗ УЧЕТА ВЕТРА"_cp.str(), "3082.8"},
      {240, 4, "МАКСИМАЛЬНАЯ КОНЦЕНТРАЦИЯ"_cp.str(), ""},
      {260, 4, "ВРЕДНЫХ ВЫБРОСОВ, [ мг/куб.м ]"_cp.str(), ""},
      {290, 3, "ПРИ ЗАДАННОЙ СКОРОСТИ ВЕТРА"_cp.str(), "0.01206"},
      {310, 3, "БЕЗ УЧЕТА ВЕТРА"_cp.str(), "0.01403"},
      {340, 4, "ОПАСНАЯ"_cp.str(), ""},
      {360, 4, "СКОРОСТЬ ВЕТРА, [ м/с ]"_cp.str(), "8.8847"},
  };
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(rows[k].y, expected[k].y);
    EXPECT_EQ(rows[k].label_colour, expected[k].colour);
    EXPECT_EQ(rows[k].label, expected[k].label);
    EXPECT_EQ(rows[k].value, expected[k].value);
  }
}

TEST(ResultsPanel, SignificantDigits) {
  EXPECT_EQ(significant(3082.79f, 5), "3082.8");
  EXPECT_EQ(significant(0.5f, 5), "0.5");
  EXPECT_EQ(significant(123456.0f, 5), "1.2346e+05");
  EXPECT_EQ(significant(0.00001234f, 4), "1.234e-05");
}

bool has_colour(const Surface& s, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (s.pixel(x, y) == colour) return true;
  return false;
}

// The panel's and the charts' layout is the golden screen dispersion_results;
// here the curves of example A and the painter's state after drawing.
TEST(ResultsScreen, ChartsOfExampleA) {
  test::ScreenHarness h(std::vector<int>{});
  const DispersionResults res = test::results_of(test::example_a());
  draw_results_panel(h.painter, res);
  draw_dispersion_charts(h.painter, res);

  // Both charts have curves of both colours inside their plot areas.
  EXPECT_TRUE(has_colour(h.surface, 66, 115, 254, 214, 4));
  EXPECT_TRUE(has_colour(h.surface, 66, 115, 254, 214, 1));
  EXPECT_TRUE(has_colour(h.surface, 66, 244, 254, 343, 4));
  EXPECT_TRUE(has_colour(h.surface, 66, 244, 254, 343, 1));
  EXPECT_EQ(h.painter.justify_horizontal(), LEFT_TEXT);
  EXPECT_EQ(h.painter.justify_vertical(), TOP_TEXT);

  if (const char* dir = std::getenv("KARMITAS_SHOT_DIR")) {
    set_run_palette(h.painter);
    (void)write_png((fs::path(dir) / "dispersion_results.png").string(), h.surface);
  }
}

// The harness's machine with a look at the screen before each key is read.
class WatchedKeys final : public Machine {
 public:
  WatchedKeys(HeadlessMachine& inner, std::function<void(std::size_t)> before_key)
      : inner_(inner), before_key_(std::move(before_key)) {}
  int read_key() override {
    before_key_(inner_.codes_read());
    return inner_.read_key();
  }
  void wait_ms(int ms) override { inner_.wait_ms(ms); }
  TimeOfDay time_of_day() override { return inner_.time_of_day(); }
  void beep() override { inner_.beep(); }
  int beep_count() const override { return inner_.beep_count(); }
  TextConsole& console() override { return inner_.console(); }
  void write_stdout(std::string_view text) override { inner_.write_stdout(text); }

 private:
  HeadlessMachine& inner_;
  std::function<void(std::size_t)> before_key_;
};

// Runs the screens in a scratch current directory.
class ScreensRun : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = fs::current_path();
    fs::current_path(scratch_.path());
  }
  void TearDown() override { fs::current_path(old_dir_); }
  std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  test::TempDir scratch_{"km-dispersion"};
  fs::path old_dir_;
};

TEST_F(ScreensRun, KeyThenReportThenCalculationMenu) {
  test::ScreenHarness h(
      std::vector<int>{km::keys::kExtended, km::keys::kUp});  // an arrow: its second code stays for the menu
  const DispersionInputs in = test::example_a();
  const DispersionResults res = test::results_of(in);
  ASSERT_FALSE(h.run([&](App& app) { run_dispersion_screens(app, in, res); }));
  EXPECT_EQ(h.machine.codes_read(), 1u);
  EXPECT_EQ(h.state.dispersion_done, 1);
  EXPECT_EQ(read(kDispersionReportName), dispersion_report(in, res));
  // The work area is cleared and the dispersion item of the calculation menu framed.
  EXPECT_EQ(h.pixel(620, 435), 5);
  EXPECT_EQ(h.pixel(183, 400), 3);
  EXPECT_EQ(h.pixel(328, 400), 15);
  EXPECT_EQ(h.pixel(200, 465), 7);  // the status label frame is gone
}

TEST_F(ScreensRun, ReportThatCannotBeWrittenIsShownUntilTheNextKey) {
  fs::create_directory(kDispersionReportName);  // nothing can replace a directory
  test::ScreenHarness h(std::vector<int>{km::keys::kEnter, km::keys::kEnter});
  const DispersionInputs in = test::example_a();
  const DispersionResults res = test::results_of(in);

  // The second key is read with the notice on the status bar.
  bool seen = false;
  WatchedKeys watched(h.machine, [&](std::size_t read_so_far) {
    if (read_so_far == 1) seen = has_colour(h.surface, 75, 465, 290, 472, 4) && h.pixel(75, 462) == 7;
  });
  App app{h.painter, watched, h.pictures, h.state, {}};
  run_dispersion_screens(app, in, res);

  EXPECT_TRUE(seen);
  EXPECT_EQ(h.machine.codes_read(), 2u);
  EXPECT_TRUE(fs::is_directory(kDispersionReportName));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);  // no temporary left
  EXPECT_EQ(h.pixel(620, 435), 5);                                                     // and the return goes on
}

}  // namespace
}  // namespace km
