// The dispersion form: the emission-rate step, the walk through its two
// pages, the hand-over to the model and the return to the field concerned
// when the model has no result.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dispersion/dispersion_form.h"
#include "dispersion/smog.h"
#include "form_probe.h"
#include "test_support.h"

namespace km::test {
namespace {

const std::vector<std::string> kRates = {"12.5", "30.25"};
const std::vector<std::string> kPage1 = {"120", "6", "15", "5", "120", "6.58", "140"};
const std::vector<std::string> kPage2 = {"1.4", "160", "2.5", "200", "25", "50"};

std::string repeat(const std::string& keys, int times) {
  std::string s;
  for (int k = 0; k < times; ++k) s += keys;
  return s;
}
const std::string kRatesKeys = entered(kRates);
const std::string kPage1Keys = entered(kPage1);
const std::string kAll = kRatesKeys + kPage1Keys + entered(kPage2);

StoredField& stored(ProgramState& s, int number) { return s.dispersion_fields[*dispersion_form().index_of(number)]; }

// The form alone, as run_dispersion_calculation runs it, without the model after it.
void form_only(App& app) {
  draw_dispersion_screen(app);
  if (app.state.emission_done != 1) {
    run_form(app, dispersion_rates_form(), app.state.dispersion_rates);
    app.state.Mno2 = app.state.dispersion_rates[0].value;
    app.state.Mso2 = app.state.dispersion_rates[1].value;
  }
  run_form(app, dispersion_form(), app.state.dispersion_fields);
}

enum class Before { Nothing, EmissionResults, Calculation, CalculationAndEmission };

struct NavCase {
  const char* name;
  Before before;
  std::string keys;  // given to run_dispersion_calculation; they run out while a field is edited
  bool in_rates;     // the field edited is one of the two emission rates
  int edited;
  std::vector<std::pair<int, std::string>> shown;  // value column, page fields
  std::vector<std::pair<int, float>> values;       // stored page values
};
void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }

const std::vector<NavCase> kNavCases = {
    {"first opening asks for the nitrogen oxides first", Before::Nothing, "", true, kNitrogenRateField, {}, {}},
    {"up in the first rate field stays there", Before::Nothing, "{Up}", true, kNitrogenRateField, {}, {}},
    {"up in the second rate field goes to the first",
     Before::Nothing,
     "12.5{Enter}{Up}",
     true,
     kNitrogenRateField,
     {},
     {}},
    {"after the rates page 1 starts empty at field 1", Before::Nothing, kRatesKeys, false, 1, {{1, ""}, {7, ""}}, {}},
    {"with emission results there are no rate fields", Before::EmissionResults, "", false, 1, {{1, ""}}, {}},
    {"up in field 2 edits field 1, Enter keeps it and goes to field 2",
     Before::Nothing,
     kRatesKeys + "120{Enter}{Up}{Enter}",
     false,
     2,
     {{1, "120"}},
     {{1, 120.0f}, {2, 0.0f}}},
    {"up in field 21 shows page 1 with its values and edits field 7",
     Before::Nothing,
     kRatesKeys + kPage1Keys + "{Up}",
     false,
     7,
     {{1, "120"}, {2, "6"}, {3, "15"}, {4, "5"}, {5, "120"}, {6, "6.58"}, {7, "140"}},
     {}},
    {"coming forward into page 2 restarts at field 21",
     Before::Nothing,
     kRatesKeys + kPage1Keys + "1.4{Enter}160{Enter}{Up}{Up}{Up}{Enter}",
     false,
     21,
     {{21, "1.4"}, {22, "160"}, {23, ""}},
     {}},
    {"a typed 999 in field 3 acts as up",
     Before::Nothing,
     kRatesKeys + "120{Enter}6{Enter}999{Enter}",
     false,
     2,
     {},
     {{3, 0.0f}}},
    {"a typed 0 in field 26 acts as up",
     Before::Nothing,
     kRatesKeys + kPage1Keys + entered({"1.4", "160", "2.5", "200", "25", "0"}),
     false,
     25,
     {},
     {{26, 0.0f}}},
    {"reopened after a calculation: the rates again with their defaults",
     Before::Calculation,
     "",
     true,
     kNitrogenRateField,
     {},
     {}},
    {"reopened: page 1 written, editing at field 1",
     Before::Calculation,
     "{Enter}{Enter}",
     false,
     1,
     {{1, "120"}, {4, "5"}, {7, "140"}},
     {}},
    {"reopened with emission results: page 1 at once",
     Before::CalculationAndEmission,
     "",
     false,
     1,
     {{1, "120"}, {7, "140"}},
     {}},
    {"reopened: Enter keeps each value and walks to page 2",
     Before::CalculationAndEmission,
     repeat("{Enter}", 7),
     false,
     21,
     {{21, "1.4"}, {22, "160"}, {26, "50"}},
     {}},
};

class DispersionFormNavigation : public ::testing::TestWithParam<NavCase> {};

TEST_P(DispersionFormNavigation, EditsTheExpectedField) {
  const NavCase& c = GetParam();
  const bool calculated = c.before == Before::Calculation || c.before == Before::CalculationAndEmission;
  ScreenHarness h((calculated ? kAll : std::string()) + c.keys);
  if (calculated) {
    ASSERT_FALSE(h.run(form_only));
    h.state.dispersion_done = 1;
  }
  if (c.before == Before::EmissionResults || c.before == Before::CalculationAndEmission) {
    h.state.emission_done = 1;
    h.state.Mno2 = 7.0f;
  }
  const auto exit = h.run(run_dispersion_calculation);
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->status, kExitKeysExhausted);

  const FormLayout& layout = c.in_rates ? dispersion_rates_form() : dispersion_form();
  EXPECT_EQ(fields_with_cursor(h.surface, layout), std::vector<int>{c.edited});
  EXPECT_TRUE(help_of(h.surface, layout, c.edited));
  for (const auto& [number, text] : c.shown)
    EXPECT_TRUE(value_column_is(h.surface, dispersion_form(), number, text))
        << "field " << number << " \"" << text << "\"";
  for (const auto& [number, value] : c.values) EXPECT_EQ(stored(h.state, number).value, value) << "field " << number;
  if (c.before == Before::EmissionResults || c.before == Before::CalculationAndEmission) {
    EXPECT_EQ(h.state.Mno2, 7.0f);
  }
  EXPECT_EQ(h.machine.beep_count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DispersionFormNavigation, ::testing::ValuesIn(kNavCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// When field 26 is accepted the model gets each field's last accepted value
// and the rates typed (or left by the emission calculation).
struct HandOverCase {
  const char* name;
  bool reopened;  // one full pass first, then dispersion_done = 1
  std::string keys;
};
void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

const std::vector<HandOverCase> kHandOverCases = {
    {"straight through", false, kAll},
    {"back to page 1 and forward again", false,
     kRatesKeys + kPage1Keys + "1.4{Enter}160{Enter}{Up}{Up}{Up}{Enter}" + repeat("{Enter}", 2) +
         entered({"2.5", "200", "25", "50"})},
    {"back from field 26 and forward", false,
     kRatesKeys + kPage1Keys + entered({"1.4", "160", "2.5", "200", "25"}) + "{Up}{Up}{Enter}{Enter}50{Enter}"},
    {"reopened, Enter in every field", true, repeat("{Enter}", 15)},
};

class DispersionFormHandOver : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(DispersionFormHandOver, ModelInputsHoldTheShownValues) {
  const HandOverCase& c = GetParam();
  ScreenHarness h((c.reopened ? kAll : std::string()) + c.keys);
  if (c.reopened) {
    ASSERT_FALSE(h.run(form_only));
    h.state.dispersion_done = 1;
  }
  ASSERT_FALSE(h.run(form_only));
  EXPECT_EQ(h.machine.codes_left(), 0u);

  const DispersionInputs in = dispersion_inputs(h.state);
  const std::vector<float> got = {in.Mno2, in.Mso2, in.h, in.d,  in.w0, in.u,  in.dt,       in.vw0,
                                  in.tuh,  in.alfa, in.a, in.bf, in.hx, in.hy, float(in.n1)};
  std::vector<std::string> all = kRates;
  all.insert(all.end(), kPage1.begin(), kPage1.end());
  all.insert(all.end(), kPage2.begin(), kPage2.end());
  ASSERT_EQ(got.size(), all.size());
  for (std::size_t k = 0; k < all.size(); ++k) EXPECT_EQ(got[k], std::stof(all[k])) << "value " << k;
  EXPECT_EQ(h.state.dispersion_rates[0].value, 12.5f);  // zz1, the next opening's default
  // The labels, values and the warning are gone before the model runs.
  EXPECT_FALSE(any_pixel(h.surface, 290, 100, 609, 330, 3));
  EXPECT_FALSE(any_pixel(h.surface, 290, 100, 609, 330, 4));
}

INSTANTIATE_TEST_SUITE_P(Cases, DispersionFormHandOver, ::testing::ValuesIn(kHandOverCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// Field 26 ends the input: its warning stands while it is edited and goes on Up.
TEST(DispersionFormWarning, StandsWhileField26IsEditedAndGoesOnUp) {
  const std::string to_26 = kRatesKeys + kPage1Keys + entered({"1.4", "160", "2.5", "200", "25"});
  const auto warning_drawn = [](const Surface& s) { return any_pixel(s, 300, 315, 400, 323, 4); };

  ScreenHarness at26(to_26);
  at26.run(run_dispersion_calculation);
  EXPECT_EQ(fields_with_cursor(at26.surface, dispersion_form()), std::vector<int>{26});
  EXPECT_TRUE(warning_drawn(at26.surface));

  ScreenHarness back(to_26 + "{Up}");
  back.run(run_dispersion_calculation);
  EXPECT_EQ(fields_with_cursor(back.surface, dispersion_form()), std::vector<int>{25});
  EXPECT_FALSE(any_pixel(back.surface, 295, 313, 595, 325, 4));
  EXPECT_FALSE(any_pixel(back.surface, 295, 313, 595, 325, 3));
}

// A coefficient F of 5 leaves the model without a result: the warning
// window, then any key brings back page 2 with field 23 edited and every
// value kept; a usable F then runs the calculation.
TEST(DispersionFormImpossibleCalculation, ReturnsToTheFieldConcerned) {
  const std::string keys = kRatesKeys + kPage1Keys + entered({"1.4", "160", "5", "200", "25", "50"});

  ScreenHarness window(keys);
  window.run(run_dispersion_calculation);
  EXPECT_EQ(window.pixel(300, 150), 1);                           // blue title bar
  EXPECT_EQ(window.pixel(140, 195), 4);                           // red warning sign
  EXPECT_TRUE(any_pixel(window.surface, 200, 180, 530, 240, 3));  // the reason

  ScreenHarness back(keys + "{Down}");  // an extended key: both of its codes close the window
  back.run(run_dispersion_calculation);
  EXPECT_EQ(back.machine.codes_left(), 0u);
  EXPECT_EQ(fields_with_cursor(back.surface, dispersion_form()), std::vector<int>{23});
  EXPECT_TRUE(help_of(back.surface, dispersion_form(), 23));
  for (const auto& [number, text] : std::vector<std::pair<int, std::string>>{
           {21, "1.4"}, {22, "160"}, {23, "5"}, {24, "200"}, {25, "25"}, {26, "50"}})
    EXPECT_TRUE(value_column_is(back.surface, dispersion_form(), number, text)) << "field " << number;
  EXPECT_EQ(back.state.Mno2, 12.5f);
  EXPECT_EQ(stored(back.state, 1).value, 120.0f);

  // A usable F, then Enter through the rest: the model runs and its results
  // screen waits for a key (the keys run out there).
  ScreenHarness again(keys + "x" + "2{Enter}" + repeat("{Enter}", 3));
  again.run(run_dispersion_calculation);
  EXPECT_EQ(stored(again.state, 23).value, 2.0f);
  EXPECT_TRUE(fields_with_cursor(again.surface, dispersion_form()).empty());
}

// Forms filled from a case file: each field edited shows the value Enter
// keeps, the emission rates too (which the walk never writes), and a field
// after one the file left out.
TEST(DispersionFormFilled, EveryEditedFieldShowsTheValueEnterKeeps) {
  const auto filled = [](ScreenHarness& h) {
    h.state.forms_filled = true;
    h.state.dispersion_rates = {StoredField{20, 0, 0}, StoredField{80, 0, 0}};
    for (std::size_t k = 0; k < kPage1.size(); ++k)
      if (k != 1) h.state.dispersion_fields[k] = StoredField{std::stof(kPage1[k]), 0, 1};  // no diameter
  };
  ScreenHarness first("");
  filled(first);
  first.run(run_dispersion_calculation);
  EXPECT_EQ(fields_with_cursor(first.surface, dispersion_rates_form()), std::vector<int>{kNitrogenRateField});
  EXPECT_TRUE(value_column_is(first.surface, dispersion_rates_form(), kNitrogenRateField, "20"));

  ScreenHarness second("{Enter}");
  filled(second);
  second.run(run_dispersion_calculation);
  EXPECT_TRUE(value_column_is(second.surface, dispersion_rates_form(), kSulphurRateField, "80"));

  // Page 1: the height, the diameter typed, then the velocity from the file.
  ScreenHarness page1("{Enter}{Enter}{Enter}7.2{Enter}");
  filled(page1);
  page1.run(run_dispersion_calculation);
  EXPECT_EQ(page1.state.Mno2, 20.0f);
  EXPECT_EQ(page1.state.Mso2, 80.0f);
  EXPECT_EQ(fields_with_cursor(page1.surface, dispersion_form()), std::vector<int>{3});
  EXPECT_TRUE(value_column_is(page1.surface, dispersion_form(), 3, kPage1[2]));
}

// A value typed that the field cannot physically hold (a typed 0 where the
// value must be positive, a coefficient F below 1): the warning window,
// then the field concerned is edited again.
struct ImpossibleTyped {
  int field;
  const char* typed;
};

void PrintTo(const ImpossibleTyped& c, std::ostream* os) { *os << "field " << c.field << " typed " << c.typed; }

class DispersionFormLimits : public ::testing::TestWithParam<ImpossibleTyped> {};

TEST_P(DispersionFormLimits, RefuseTheCalculationAndReturnToTheField) {
  const ImpossibleTyped& c = GetParam();
  std::vector<std::string> values = kPage1;
  values.insert(values.end(), kPage2.begin(), kPage2.end());
  values[*dispersion_form().index_of(c.field)] = c.typed;
  const std::string keys = kRatesKeys + entered(values);

  ScreenHarness window(keys);
  window.run(run_dispersion_calculation);
  EXPECT_EQ(window.pixel(300, 150), 1);  // the warning window's blue title bar
  EXPECT_EQ(window.pixel(140, 195), 4);  // its red sign
  EXPECT_EQ(window.state.dispersion_done, 0);

  ScreenHarness back(keys + "x");
  back.run(run_dispersion_calculation);
  EXPECT_EQ(fields_with_cursor(back.surface, dispersion_form()), std::vector<int>{c.field});
}

INSTANTIATE_TEST_SUITE_P(Cases, DispersionFormLimits,
                         ::testing::Values(ImpossibleTyped{1, "0"}, ImpossibleTyped{2, "0"}, ImpossibleTyped{3, "0"},
                                           ImpossibleTyped{4, "0"}, ImpossibleTyped{5, "0"}, ImpossibleTyped{6, "0"},
                                           ImpossibleTyped{21, "0"}, ImpossibleTyped{22, "0"},
                                           ImpossibleTyped{23, "0.5"}, ImpossibleTyped{24, "0"},
                                           ImpossibleTyped{25, "0"}));

}  // namespace
}  // namespace km::test
