// The emission form's walk through its four pages: which field is edited
// after a key script, what the value column shows, what is stored.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "emission/emission_form.h"
#include "emission/vybros.h"
#include "form_probe.h"
#include "test_support.h"

namespace km::test {
namespace {

// The typed texts stand in field order. The four lists joined match kNumbers index by index, 7 + 7
// + 7 + 5 = 26 entries: index 15 is the second text of page 3, "1.2", and belongs to field 32.
// Inserting a field means changing both.
const std::vector<std::string> kPage1 = {"3", "1", "2", "3", "2", "2", "1"};
const std::vector<std::string> kPage2 = {"1800", "12.5", "25000", "7.5", "1.2", "2.5", "30"};
const std::vector<std::string> kPage3 = {"1.05", "1.2", "0.3", "10", "0.05", "15", "1.5"};
const std::vector<std::string> kPage4 = {"50", "45", "0.1", "0.5", "1.5"};
const std::vector<int> kNumbers = {1,  2,  3,  4,  5,  6,  7,  21, 22, 23, 24, 25, 26,
                                   27, 31, 32, 33, 34, 35, 36, 37, 41, 42, 43, 44, 45};

std::string page(const std::vector<std::string>& values) { return entered(values); }
std::string repeat(const std::string& keys, int times) {
  std::string s;
  for (int k = 0; k < times; ++k) s += keys;
  return s;
}
// Defined before the case tables because they copy it while being initialised, and objects in one
// source file are initialised in the order of their definitions.
const std::string kAllPages = page(kPage1) + page(kPage2) + page(kPage3) + page(kPage4);

// Turns a field's number on the form into its index in the stored fields. The number has to be one
// the form knows, since the lookup result is dereferenced directly. The reference points into the
// state and shows later changes.
StoredField& stored(ProgramState& s, int number) { return s.emission_fields[*emission_form().index_of(number)]; }

// The form alone, as run_emission_calculation runs it, without the calculation after it.
void form_only(App& app) {
  // The accepted values stay in app.state.emission_fields after the return, which lets a test fill
  // the form in one run and reopen it in a second run of the same harness.
  draw_emission_screen(app);
  run_form(app, emission_form(), app.state.emission_fields);
}

// One walk through the form and what must hold when its keys run out. An empty list checks
// nothing, so a case names just the fields it is about; an empty text in `shown` demands an empty
// value column.
struct NavCase {
  const char* name;
  bool after_calculation;  // one full pass first, then emission_done = 1 (a completed calculation)
  std::string keys;        // given to run_emission_calculation; they run out while a field is edited
  int edited;
  std::vector<std::pair<int, std::string>> shown;          // value column of fields on the page shown
  std::vector<std::pair<int, float>> values;               // stored values
  std::vector<std::pair<int, std::pair<int, int>>> flags;  // field -> (accepted_in_pass, ever_accepted)
};

// Two rules meet in these cases. Up clears accepted_in_pass but keeps the value and ever_accepted.
// Going forward from field 7 resumes at field 27 once page 2 was filled to its end, and at field
// 21 otherwise. For example, after pages 1 and 2 field 31 is edited; eight Ups pass 27, 26, 25,
// 24, 23, 22 and 21 to field 7, and Enter leads to 27.
const std::vector<NavCase> kNavCases = {
    {"first call starts empty at field 1", false, "", 1, {{1, ""}, {4, ""}, {7, ""}}, {}, {}},
    {"up in field 1 edits field 1 again", false, "{Up}", 1, {}, {}, {}},
    {"up in field 23 edits field 22, field 23 unchanged",
     false,
     page(kPage1) + "1800{Enter}12.5{Enter}{Up}",
     22,
     {{22, "12.5"}, {23, ""}},
     {{22, 12.5f}, {23, 0.0f}},
     {{23, {0, 0}}}},
    {"up twice from field 24 keeps field 23",
     false,
     page(kPage1) + "1800{Enter}12.5{Enter}25000{Enter}{Up}{Up}",
     22,
     {{23, "25000"}},
     {{23, 25000.0f}},
     {{23, {0, 1}}, {24, {0, 0}}}},
    {"up in field 21 never accepted shows page 1 and edits field 7",
     false,
     page(kPage1) + "{Up}",
     7,
     {{1, "3"}, {2, "1"}, {3, "2"}, {4, "3"}, {5, "2"}, {6, "2"}, {7, "1"}},
     {},
     {{21, {0, 0}}}},
    {"enter in field 7 then shows page 2 empty at field 21",
     false,
     page(kPage1) + "{Up}{Enter}",
     21,
     {{21, ""}, {27, ""}},
     {},
     {}},
    {"page 2 walked back to page 1 resumes at field 27",
     false,
     page(kPage1) + page(kPage2) + repeat("{Up}", 8) + "{Enter}",
     27,
     {{21, "1800"}, {22, "12.5"}, {23, "25000"}, {24, "7.5"}, {25, "1.2"}, {26, "2.5"}, {27, "30"}},
     {{21, 1800.0f}, {26, 2.5f}},
     {{21, {0, 1}}, {26, {0, 1}}, {27, {0, 1}}, {31, {0, 0}}}},
    {"coming forward into a page restarts at its first field",
     false,
     page(kPage1) + "1800{Enter}12.5{Enter}{Up}{Up}{Up}{Enter}",
     21,
     {{21, "1800"}, {22, "12.5"}, {23, ""}},
     {},
     {{22, {0, 1}}}},
    {"a typed 0 in an integer field acts as up", false, "3{Enter}0{Enter}", 1, {}, {{1, 3.0f}, {2, 0.0f}}, {}},
    {"a typed 999 in a float field acts as up",
     false,
     page(kPage1) + "1800{Enter}999{Enter}",
     21,
     {},
     {{21, 1800.0f}, {22, 0.0f}},
     {}},
    {"reopened after a calculation: page 1 written, editing at field 1",
     true,
     "",
     1,
     {{1, "3"}, {3, "2"}, {6, "2"}, {7, "1"}},
     {},
     {}},
    {"reopened: Enter keeps each value and walks to page 2",
     true,
     repeat("{Enter}", 7),
     21,
     {{21, "1800"}, {23, "25000"}, {27, "30"}},
     {},
     {}},
    {"reopened: Enter through page 3 reaches field 41 of page 4",
     true,
     repeat("{Enter}", 21),
     41,
     {{41, "50"}, {43, "0.1"}, {45, "1.5"}},
     {},
     {}},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in a
// failure instead of the object's raw bytes.
void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }

class EmissionFormNavigation : public ::testing::TestWithParam<NavCase> {};

TEST_P(EmissionFormNavigation, EditsTheExpectedField) {
  const NavCase& c = GetParam();
  // One script serves both runs: the first reads kAllPages up to the acceptance of field 45, and
  // c.keys is left for the second.
  ScreenHarness h((c.after_calculation ? kAllPages : std::string()) + c.keys);
  if (c.after_calculation) {
    ASSERT_FALSE(h.run(form_only));
    // Set by hand because form_only skips the calculation.
    h.state.emission_done = 1;
  }
  const auto exit = h.run(run_emission_calculation);
  // The script has to run out while a field is still being edited. A normal return would mean the
  // form was left, and the cursor checks below would look at some other screen.
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->status, kExitKeysExhausted);

  // The comparison covers the whole form, so a cursor left behind in a second field fails as well
  // as one in the wrong place.
  EXPECT_EQ(fields_with_cursor(h.surface, emission_form()), std::vector<int>{c.edited});
  EXPECT_TRUE(help_of(h.surface, emission_form(), c.edited));
  for (const auto& [number, text] : c.shown)
    EXPECT_TRUE(value_column_is(h.surface, emission_form(), number, text))
        << "field " << number << " \"" << text << "\"";
  for (const auto& [number, value] : c.values) EXPECT_EQ(stored(h.state, number).value, value) << "field " << number;
  for (const auto& [number, flags] : c.flags) {
    EXPECT_EQ(stored(h.state, number).accepted_in_pass, flags.first) << "accepted_in_pass of field " << number;
    EXPECT_EQ(stored(h.state, number).ever_accepted, flags.second) << "ever_accepted of field " << number;
  }
  // Moving back is not an error: Up, a typed 0 and a typed 999 all stay silent.
  EXPECT_EQ(h.machine.beep_count(), 0);
}

// GoogleTest allows letters, digits and underscores in these names, so every other character
// becomes '_'. Names must stay distinct after that: two cases that differ in punctuation alone
// would clash.
INSTANTIATE_TEST_SUITE_P(Cases, EmissionFormNavigation, ::testing::ValuesIn(kNavCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// When field 45 is accepted every working variable holds the value last
// accepted and shown for its field, whichever way the user went.
struct HandOverCase {
  const char* name;
  bool after_calculation;
  std::string keys;
};

// Each script has to end with the acceptance of field 45. In the second case eight Ups lead from
// field 31 to field 7, the first Enter resumes at 27 and the second opens page 3. In the third,
// four Ups go from 45 to 41 and four Enters return to 45, where 1.5 is typed.
const std::vector<HandOverCase> kHandOverCases = {
    {"straight through", false, kAllPages},
    {"back to page 1 and forward again", false,
     page(kPage1) + page(kPage2) + repeat("{Up}", 8) + "{Enter}{Enter}" + page(kPage3) + page(kPage4)},
    {"back from field 45 to field 41 and forward", false,
     page(kPage1) + page(kPage2) + page(kPage3) + "50{Enter}45{Enter}0.1{Enter}0.5{Enter}" + repeat("{Up}", 4) +
         repeat("{Enter}", 4) + "1.5{Enter}"},
    {"reopened after a calculation, Enter in all 26 fields", true, repeat("{Enter}", 26)},
};

void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

class EmissionFormHandOver : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(EmissionFormHandOver, WorkingVariablesHoldTheShownValues) {
  const HandOverCase& c = GetParam();
  ScreenHarness h((c.after_calculation ? kAllPages : std::string()) + c.keys);
  if (c.after_calculation) {
    ASSERT_FALSE(h.run(form_only));
    h.state.emission_done = 1;
  }
  // A normal return with no codes left shows that field 45 was accepted by exactly the last key. A
  // script one key short would end in an exit instead.
  ASSERT_FALSE(h.run(form_only));
  EXPECT_EQ(h.machine.codes_left(), 0u);

  const EmissionInputs in = emission_inputs(h.state.emission_fields);
  // Listed in the order of kNumbers, from field 1 to field 45, because the loop below pairs the
  // entries by index. The codes of page 1 are cast to float so that one vector can hold them all.
  const std::vector<float> got = {float(in.topl),
                                  float(in.wid_t),
                                  float(in.tip_gor),
                                  float(in.tip_zlul),
                                  float(in.prom),
                                  float(in.nk),
                                  float(in.metod),
                                  in.Tag,
                                  in.Bp,
                                  in.Qpn,
                                  in.Vg,
                                  in.Np,
                                  in.Sp,
                                  in.Ap,
                                  in.ag,
                                  in.a,
                                  in.a1,
                                  in.Vtr,
                                  in.dat,
                                  in.r,
                                  in.dW,
                                  in.Dn,
                                  in.Df,
                                  in.nso21,
                                  in.q3,
                                  in.q4};
  std::vector<std::string> all = kPage1;
  for (const auto* p : {&kPage2, &kPage3, &kPage4}) all.insert(all.end(), p->begin(), p->end());
  // Must stop the test on a mismatch, since the loop below indexes `got` by the length of `all`.
  ASSERT_EQ(got.size(), all.size());
  for (std::size_t k = 0; k < all.size(); ++k) EXPECT_EQ(got[k], std::stof(all[k])) << "field " << kNumbers[k];
  // ever_accepted survives every way back, so it is set for each stored field however the user got
  // to the end.
  for (const StoredField& f : h.state.emission_fields) EXPECT_EQ(f.ever_accepted, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmissionFormHandOver, ::testing::ValuesIn(kHandOverCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// Field 45 carries the warning that the calculation follows; Up removes it
// with the help, Enter leaves it standing.
TEST(EmissionFormWarning, StandsWhileField45IsEditedAndAfterItsAcceptance) {
  // Accepts fields 41 to 44 and stops with field 45 being edited.
  const std::string to_45 = page(kPage1) + page(kPage2) + page(kPage3) + "50{Enter}45{Enter}0.1{Enter}0.5{Enter}";
  // Looks for colour 4 in a small strip of the warning. The strip lies inside the larger box
  // searched after Up, so that later check covers it too.
  const auto warning_drawn = [](const Surface& s) { return any_pixel(s, 300, 270, 400, 278, 4); };

  ScreenHarness at45(to_45);
  at45.run(run_emission_calculation);
  EXPECT_TRUE(warning_drawn(at45.surface));
  EXPECT_TRUE(help_of(at45.surface, emission_form(), 45));

  ScreenHarness back(to_45 + "{Up}");
  back.run(run_emission_calculation);
  EXPECT_EQ(fields_with_cursor(back.surface, emission_form()), std::vector<int>{44});
  // After Up neither colour 4 nor colour 3 may remain in the box; a leftover of either would mean
  // the warning was only partly erased.
  EXPECT_FALSE(any_pixel(back.surface, 295, 265, 595, 320, 4));
  EXPECT_FALSE(any_pixel(back.surface, 295, 265, 595, 320, 3));

  ScreenHarness accepted(to_45 + "1.5{Enter}");
  // The form runs alone here, because the calculation after it could draw over the area being
  // checked.
  ASSERT_FALSE(accepted.run(form_only));
  EXPECT_TRUE(warning_drawn(accepted.surface));
  EXPECT_FALSE(any_pixel(accepted.surface, 295, 345, 595, 410, 3));  // help box cleared
}

// Codes the calculation has no coefficients for are refused like the
// editor refuses: red "?", a beep, the same field again. tip_gor, nk and
// metod keep every value.
struct CodeCase {
  int field;
  const char* typed;
  bool refused;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << "field " << c.field << " typed " << c.typed; }

// Types one code into a field of page 1 after filling the fields before it, then checks the
// cursor, the beep, the red mark and the stored value together.
class EmissionFormCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(EmissionFormCodes, RefusesCodesWithoutCoefficients) {
  const CodeCase& c = GetParam();
  const std::size_t k = *emission_form().index_of(c.field);
  const FormField& f = emission_form().fields[k];
  // Takes the first k texts of page 1, so the field under test has to be on that page (k below 7).
  // For field 1 the list is empty and the code is typed at once.
  const std::vector<std::string> before(kPage1.begin(), kPage1.begin() + k);
  ScreenHarness h(page(before) + c.typed + "{Enter}");
  h.run(run_emission_calculation);

  // The field after an accepted code. For field 7, k = 6 and index 7 is field 21, the first of
  // page 2.
  const int next = emission_form().fields[k + 1 < 7 ? k + 1 : 7].number;
  EXPECT_EQ(fields_with_cursor(h.surface, emission_form()), std::vector<int>{c.refused ? c.field : next});
  EXPECT_EQ(h.machine.beep_count(), c.refused ? 1 : 0);
  // The mark has to be there exactly when the code is refused, so an accepted code with a stray
  // mark fails too.
  EXPECT_EQ(any_pixel(h.surface, f.x + 8, f.y - 9, f.x + 16, f.y - 2, 4), c.refused);
  // A refused code is not stored: the field keeps the 0 it started with.
  EXPECT_EQ(stored(h.state, c.field).value, c.refused ? 0.0f : std::stof(c.typed));
}

// Fields 1, 2, 4 and 5 are tried on both sides of their limit, such as 3 taken and 4 refused in
// field 1. Fields 3, 6 and 7 get large codes that must pass.
INSTANTIATE_TEST_SUITE_P(Cases, EmissionFormCodes,
                         ::testing::Values(CodeCase{1, "4", true}, CodeCase{1, "3", false}, CodeCase{2, "3", true},
                                           CodeCase{2, "2", false}, CodeCase{3, "9", false}, CodeCase{4, "5", true},
                                           CodeCase{4, "4", false}, CodeCase{5, "3", true}, CodeCase{5, "2", false},
                                           CodeCase{6, "99", false}, CodeCase{7, "5", false}));

// The 7 is refused and field 1 stays open, so the 3 goes into the same field and moves the cursor
// on to field 2. The single beep belongs to the refusal.
TEST(EmissionFormCodes, AValidCodeAfterARefusalIsTakenAndClearsTheMark) {
  ScreenHarness h("7{Enter}3{Enter}");
  h.run(run_emission_calculation);
  EXPECT_EQ(fields_with_cursor(h.surface, emission_form()), std::vector<int>{2});
  EXPECT_EQ(stored(h.state, 1).value, 3.0f);
  EXPECT_TRUE(value_column_is(h.surface, emission_form(), 1, "3"));
  EXPECT_EQ(h.machine.beep_count(), 1);
}

// An excess-air ratio below 1 leaves the VTI method without a result: the
// warning window, then any key brings back page 3 with field 32 edited and
// every value kept; a usable ratio then leads on to field 45 and the
// calculation.
TEST(EmissionFormImpossibleCalculation, ReturnsToTheFieldConcerned) {
  std::vector<std::string> page3 = kPage3;
  page3[1] = "0.9";  // field 32
  const std::string keys = page(kPage1) + page(kPage2) + page(page3) + page(kPage4);

  // The keys end while the warning window is waiting, which leaves it on the screen to be
  // examined. The later harnesses replay the same keys and add "x" to close it.
  ScreenHarness window(keys);
  window.run(run_emission_calculation);
  EXPECT_EQ(window.pixel(300, 150), 1);  // blue title bar
  EXPECT_EQ(window.pixel(140, 195), 4);  // red warning sign
  EXPECT_TRUE(any_pixel(window.surface, 200, 180, 530, 240, 3));

  ScreenHarness back(keys + "x");
  back.run(run_emission_calculation);
  EXPECT_EQ(fields_with_cursor(back.surface, emission_form()), std::vector<int>{32});
  EXPECT_TRUE(help_of(back.surface, emission_form(), 32));
  // Page 3 starts at index 14 of kNumbers, after the two pages of seven fields.
  for (std::size_t k = 0; k < page3.size(); ++k)
    EXPECT_TRUE(value_column_is(back.surface, emission_form(), kNumbers[14 + k], page3[k])) << kNumbers[14 + k];
  // No result was reached, so the calculation does not count as done, yet what was typed on page 4
  // is kept.
  EXPECT_EQ(back.state.emission_done, 0);
  EXPECT_EQ(stored(back.state, 45).value, 1.5f);

  // Forward from page 3 the end-of-page rule of page 4 goes straight to field 45.
  ScreenHarness again(keys + "x" + "1.2{Enter}" + repeat("{Enter}", 5));
  again.run(run_emission_calculation);
  EXPECT_EQ(fields_with_cursor(again.surface, emission_form()), std::vector<int>{45});

  // The sixth Enter accepts field 45 and starts the calculation, so no field has the cursor any
  // more.
  ScreenHarness done(keys + "x" + "1.2{Enter}" + repeat("{Enter}", 6));
  done.run(run_emission_calculation);
  EXPECT_EQ(stored(done.state, 32).value, 1.2f);
  EXPECT_TRUE(fields_with_cursor(done.surface, emission_form()).empty());
}

// A value typed that the field cannot physically hold (a typed 0 where the
// value must be positive, a percentage above 100, a share above 1): the
// warning window, then the field concerned is edited again.
struct ImpossibleTyped {
  int field;
  const char* typed;
};

void PrintTo(const ImpossibleTyped& c, std::ostream* os) { *os << "field " << c.field << " typed " << c.typed; }

// Fills the whole form with good values except one, so the field to return to is not in doubt.
// Each case runs twice: once stopping at the warning window, once going on past it.
class EmissionFormLimits : public ::testing::TestWithParam<ImpossibleTyped> {};

TEST_P(EmissionFormLimits, RefuseTheCalculationAndReturnToTheField) {
  const ImpossibleTyped& c = GetParam();
  std::vector<std::string> values;
  for (const auto* p : {&kPage1, &kPage2, &kPage3, &kPage4}) values.insert(values.end(), p->begin(), p->end());
  const std::size_t k = *emission_form().index_of(c.field);
  // The replacement must be taken as an ordinary value while typing. If a 0 here acted as Up, as
  // it does in an integer field, the remaining keys would land in the wrong fields.
  values[k] = c.typed;
  const std::string keys = page(values);

  ScreenHarness window(keys);
  window.run(run_emission_calculation);
  EXPECT_EQ(window.pixel(300, 150), 1);  // the warning window's blue title bar
  EXPECT_EQ(window.pixel(140, 195), 4);  // its red sign
  EXPECT_EQ(window.state.emission_done, 0);

  ScreenHarness back(keys + "x");
  back.run(run_emission_calculation);
  EXPECT_EQ(fields_with_cursor(back.surface, emission_form()), std::vector<int>{c.field});
}

// Fields 44 and 45 are refused at 100 already, with 1.5 or 0.5 left in the other one, while the
// percentages on pages 2 and 3 are tried above 100. The fields of page 1 are absent because their
// codes are checked as they are typed.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmissionFormLimits,
    ::testing::Values(ImpossibleTyped{21, "0"}, ImpossibleTyped{22, "0"}, ImpossibleTyped{23, "0"},
                      ImpossibleTyped{24, "0"}, ImpossibleTyped{25, "101"}, ImpossibleTyped{26, "150"},
                      ImpossibleTyped{27, "101"}, ImpossibleTyped{31, "0"}, ImpossibleTyped{32, "0"},
                      ImpossibleTyped{33, "1.5"}, ImpossibleTyped{34, "101"}, ImpossibleTyped{36, "101"},
                      ImpossibleTyped{37, "0"}, ImpossibleTyped{41, "0"}, ImpossibleTyped{42, "0"},
                      ImpossibleTyped{43, "1.2"}, ImpossibleTyped{44, "100"}, ImpossibleTyped{45, "100"}));

}  // namespace
}  // namespace km::test
