// The form engine on its own: the value column's number text, the entry at
// a given field (the return after a calculation without result), and the
// warning window's layout of a long reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/cp866.h"
#include "emission/emission_form.h"
#include "form_probe.h"
#include "shell/form_engine.h"
#include "shell/impossible_calculation_window.h"
#include "test_support.h"

namespace km::test {
namespace {

TEST(FormEngineValueColumn, WritesFiveSignificantDigitsInGeneralNotation) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{3, "3"},
                                         {1800, "1800"},
                                         {12.5f, "12.5"},
                                         {6.58f, "6.58"},
                                         {25000, "25000"},
                                         {123456, "1.2346e+05"},
                                         {99999.5f, "1e+05"},
                                         {0.0001f, "0.0001"},
                                         {0.00001f, "1e-05"},
                                         {1.0e-10f, "1e-10"},
                                         {1.23456f, "1.2346"},
                                         {0.1f, "0.1"}})
    EXPECT_EQ(value_column_text(c.value), c.text) << c.value;
}

// After a full pass every field is accepted; entering at a field draws its
// page with every stored value and edits that field.
TEST(FormEngineStartField, DrawsThePageOfTheFieldAndEditsIt) {
  struct Case {
    int start;
    int page;    // index of the page shown
    int edited;  // field with the cursor
  };
  for (const Case& c : std::vector<Case>{{33, 2, 33}, {45, 3, 45}, {1, 0, 1}, {21, 1, 21}, {0, 0, 1}, {99, 0, 1}}) {
    ScreenHarness h(std::string{});
    for (StoredField& f : h.state.emission_fields) f = {2.0f, 1, 1};
    h.state.emission_done = 1;
    const auto exit = h.run([&](App& app) {
      draw_emission_screen(app);
      run_form(app, emission_form(), app.state.emission_fields, c.start);
    });
    ASSERT_TRUE(exit) << c.start;
    EXPECT_EQ(shown_page(h.surface, emission_form()), std::optional<std::size_t>(c.page)) << c.start;
    EXPECT_EQ(fields_with_cursor(h.surface, emission_form()), std::vector<int>{c.edited}) << c.start;
    EXPECT_TRUE(help_of(h.surface, emission_form(), c.edited)) << c.start;
    const FormPage& page = emission_form().pages[c.page];
    for (std::size_t k = page.first; k <= page.last; ++k)
      EXPECT_TRUE(value_column_is(h.surface, emission_form(), emission_form().fields[k].number, "2"))
          << "start " << c.start << " field " << emission_form().fields[k].number;
  }
}

// The reason is wrapped at blanks so that it stays inside the window; the
// window waits for one key and takes both codes of an extended key.
TEST(ImpossibleCalculationWindow, WrapsTheReasonInsideTheWindow) {
  const auto reason =
      "ОБЪЕМ ГАЗОВ (м3/кг) РАВЕН НУЛЮ: КОНЦЕНТРАЦИИ ВЫБРОСОВ НЕ ОПРЕДЕЛЕНЫ, ПРОВЕРЬТЕ ЗНАЧЕНИЕ ПОЛЯ И ПОВТОРИТЕ"_cp;
  ScreenHarness h(keys("{Up}"));
  ASSERT_FALSE(h.run([&](App& app) { impossible_calculation_window(app, reason); }));
  EXPECT_EQ(h.machine.codes_left(), 0u);
  EXPECT_TRUE(any_pixel(h.surface, 200, 180, 530, 190, 3));            // first line
  EXPECT_TRUE(any_pixel(h.surface, 200, 200, 530, 210, 3));            // wrapped on
  EXPECT_FALSE(any_pixel(h.surface, 531, 165, 539, 275, 3));           // nothing past the right margin
  for (int x = 104; x < 537; ++x) ASSERT_NE(h.pixel(x, 152), 7) << x;  // title bar intact
}

}  // namespace
}  // namespace km::test
