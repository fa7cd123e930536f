// The stages after an accepted emission form, in-process: the VTI
// diagnostic line, the results screen, the report and the return to the
// calculation menu; and the whole calculation typed into the form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cases/worked_examples.h"
#include "core/emission/emission_report.h"
#include "core/text/cp866.h"
#include "emission/emission_form.h"
#include "emission/emission_screens.h"
#include "emission/results_screen.h"
#include "emission/vybros.h"
#include "emission_examples.h"
#include "form_probe.h"
#include "platform/program_exit.h"
#include "shell/desktop.h"
#include "test_support.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// Every test runs in its own scratch directory, where the report lands.
class EmissionScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = fs::current_path();
    fs::current_path(scratch_.path());
  }
  void TearDown() override { fs::current_path(old_dir_); }

  // The desktop and the emission screen as the form leaves them, then the
  // stages after it; true when they returned (rather than ran out of keys).
  static bool run(ScreenHarness& h, const EmissionInputs& in) {
    const EmissionOutcome o = calculate_emission(in);
    EXPECT_TRUE(o.results);
    return !h.run([&](App& app) {
      draw_desktop(app);
      draw_emission_screen(app);
      run_emission_screens(app, in, *o.results);
    });
  }

  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(scratch_.path())) n.push_back(e.path().filename().string());
    return n;
  }

  TempDir scratch_{"karmitas-emission-screens"};
  fs::path old_dir_;
};

TEST_F(EmissionScreens, VtiShowsItsDiagnosticLineThenTheResults) {
  ScreenHarness h("{Enter}");  // the diagnostic's key; the results screen then waits
  EXPECT_FALSE(run(h, vti_example()));
  EXPECT_EQ(h.machine.stdout_text(), "\n Kno2t =0.000110 Kno2b=0.000000");
  EXPECT_EQ(h.state.emission_done, 1);
  EXPECT_EQ(h.state.Mno2, 278.159424f);
  EXPECT_EQ(h.state.Mso2, 514.666626f);
  EXPECT_TRUE(any_pixel(h.surface, 300, 83, 460, 92, 3));  // "ВЕЛИЧИНА ВЫБРОСОВ:"
  EXPECT_FALSE(fs::exists(kEmissionReportName)) << "no report before the key";
}

TEST_F(EmissionScreens, RichterGoesStraightToTheResults) {
  ScreenHarness h("");
  EXPECT_FALSE(run(h, richter_example()));
  EXPECT_EQ(h.machine.codes_read(), 0u);
  EXPECT_EQ(h.machine.stdout_text(), "");
  EXPECT_EQ(h.state.Mno2, 1023.20898f);
}

// The diagnostic text as the console writes it in graphics mode: text row 1,
// from column 0, whole cells, light grey on black, legible over the grey
// top bar of the desktop.
TEST_F(EmissionScreens, DiagnosticLineOnTextRowOne) {
  ScreenHarness h("{Enter}");
  EXPECT_FALSE(run(h, vti_example()));
  EXPECT_FALSE(any_pixel(h.surface, 0, 0, 639, 7, 0)) << "row 0 keeps the top bar";
  EXPECT_FALSE(any_pixel(h.surface, 0, 8, 7, 15, 7)) << "the leading blank";
  EXPECT_TRUE(any_pixel(h.surface, 0, 8, 7, 15, 0)) << "the leading blank";
  for (int column : {1, 30}) {  // "K", the last 0
    EXPECT_TRUE(any_pixel(h.surface, 8 * column, 8, 8 * column + 7, 15, 7)) << column;
    EXPECT_TRUE(any_pixel(h.surface, 8 * column, 8, 8 * column + 7, 15, 0)) << column;
  }
  EXPECT_FALSE(any_pixel(h.surface, 8 * 31, 8, 639, 15, 0)) << "nothing after the line";
  EXPECT_FALSE(any_pixel(h.surface, 0, 16, 639, 24, 0));
}

// The lower table's nitrogen-oxide value: red above its limit only.
TEST_F(EmissionScreens, ValueOverItsLimitIsRed) {
  struct Case {
    EmissionInputs in;
    bool red;
  };
  for (const Case& c : {Case{vti_example(), false}, Case{richter_example(), true}}) {
    ScreenHarness h(c.in.metod == 1 ? "{Enter}" : "");
    run(h, c.in);
    EXPECT_EQ(any_pixel(h.surface, 490, 290, 545, 300, 4), c.red) << "metod " << c.in.metod;
    EXPECT_TRUE(any_pixel(h.surface, 490, 290, 545, 300, c.red ? 4 : 3));
    EXPECT_FALSE(any_pixel(h.surface, 490, 310, 545, 360, 4)) << "the other rows stay black";
  }
}

TEST_F(EmissionScreens, KeyWritesTheReportAndReturnsToTheCalculationMenu) {
  ScreenHarness h("{Enter}{Enter}");
  const EmissionInputs in = vti_example();
  ASSERT_TRUE(run(h, in));
  EXPECT_EQ(h.machine.codes_left(), 0u);
  EXPECT_EQ(read_file(kEmissionReportName), emission_report(in, results_of(in)));
  EXPECT_EQ(names(), std::vector<std::string>{kEmissionReportName});
  // The work panel is gone; the emission entry is framed (sunken: dark left, light right).
  EXPECT_EQ(h.pixel(500, 60), 5);
  EXPECT_EQ(h.pixel(183, 377), 3);
  EXPECT_EQ(h.pixel(328, 377), 15);
  EXPECT_FALSE(any_pixel(h.surface, 60, 458, 250, 477, 4)) << "no message in the status bar";
}

TEST_F(EmissionScreens, UnwritableReportIsSaidAndTheOldOneKept) {
  {
    std::ofstream old(kEmissionReportName, std::ios::binary);
    old << "old report";
  }
  fs::permissions(kEmissionReportName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  ScreenHarness waiting("{Enter}{Enter}");  // the message then waits for its key
  EXPECT_FALSE(run(waiting, vti_example()));
  EXPECT_TRUE(any_pixel(waiting.surface, 68, 465, 284, 472, 4)) << "ОТЧЕТ vybros.out НЕ ЗАПИСАН";
  EXPECT_EQ(read_file(kEmissionReportName), "old report");
  EXPECT_EQ(names(), std::vector<std::string>{kEmissionReportName});

  ScreenHarness done("{Enter}{Enter}{Enter}");
  ASSERT_TRUE(run(done, vti_example()));
  EXPECT_FALSE(any_pixel(done.surface, 60, 458, 290, 477, 4)) << "the message goes with its key";
  EXPECT_EQ(done.pixel(183, 377), 3);
  EXPECT_EQ(read_file(kEmissionReportName), "old report");
}

// The golden cases typed into the form, at most n characters per field.
TEST_F(EmissionScreens, TypedCaseWritesTheGoldenReport) {
  struct Case {
    const char* method;
    const char* closing_keys;
    const char* golden;
  };
  for (const Case& c : {Case{"1", "{Space}{Space}", "vybros_vti.out"}, Case{"2", "{Space}", "vybros_richter.out"}}) {
    std::vector<std::string> texts = worked_examples().emission_typed;
    texts[field_index(kEmissionFields, "metod")] = c.method;
    const std::string keys = entered(texts) + c.closing_keys;
    ScreenHarness h(keys);
    const auto exit = h.run(run_emission_calculation);
    EXPECT_FALSE(exit) << c.golden;
    EXPECT_EQ(h.machine.codes_left(), 0u) << c.golden;
    EXPECT_EQ(read_file(kEmissionReportName),
              read_file(fs::path(KARMITAS_SOURCE_DIR) / "tests/emission/golden" / c.golden))
        << c.golden;
  }
}

// The widest numbers of the concentration column (four digits with an
// exponent, or below 0.001) stay inside the panel, clear of its frame at x = 610.
TEST_F(EmissionScreens, WideConcentrationsStayInsideThePanel) {
  EmissionResults res = results_of(vti_example());
  res.ground.Cno2V = 16080.0f;     // "1.608e+04"
  res.ground.Cso2V = 2.836e21f;    // "2.836e+21"
  res.ground.Cv2o5V = 0.0001803f;  // "0.0001803"
  ScreenHarness h("");
  h.run([&](App& app) { draw_results_screen(app, res); });
  EXPECT_FALSE(any_pixel(h.surface, 610, 110, 612, 215, 3)) << "a value over the frame";
  for (int y : {120, 140, 200}) EXPECT_TRUE(any_pixel(h.surface, 604, y, 609, y + 8, 3)) << "value at " << y;
}

}  // namespace
}  // namespace km::test
