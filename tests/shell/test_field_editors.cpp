// The numeric field editors, run directly on a headless machine: what each
// way of leaving returns, refusals, and what stays on the field.
#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>

#include "rig_keys.h"
#include "shell/field_edit.h"
#include "shell/field_editor.h"
#include "test_support.h"

namespace km::test {
namespace {

// Feeds scripted key codes to the decimal and whole-number editors through a ScreenHarness, then
// checks the returned value, the beeps and single pixels. The table of cases covers runs in which
// the editor returns by itself; the screen tests mostly let the script run out, which stops the
// editor while it still waits and freezes the field for inspection. Both rely on the harness
// telling a normal return from an ended program. The last tests call the text conversion directly
// and follow Esc, which ends the program instead of returning.
enum class Editor { Decimal, Whole };

// One run of an editor: n is the most characters the field takes, and d is the default, where 0
// means there is none. The whole-number editor gets d cast to a 16-bit integer, so its rows use
// whole defaults.
struct EditorCase {
  const char* name;
  Editor editor;
  int n;
  float d;
  std::vector<int> keys;
  float expected;  // whole results are exact in a float
  int beeps;
};
// Shown by its name in test listings, not as the bytes of the object.
void PrintTo(const EditorCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> operator+(std::vector<int> a, const Key& k) {
  a.insert(a.end(), k.codes.begin(), k.codes.end());
  return a;
}

const std::vector<int> kNone;

// All pixel checks are relative to this origin. Character cells are 8 pixels wide from x = 308,
// text is checked in rows 191 to 198, and the cursor bar lies below it in rows 199 and 200.
constexpr int kX = 300, kY = 200;

// A refusal empties the field, and several rows depend on that. With n = 4 and default 1500,
// "1600" and Up beeps once; the following "1500" fits only because the old four characters are
// gone, and the second Up then gives 999. In the whole-number editor "1,5" loses its 1 at the
// comma, so Enter returns 5, not 15. Characters beyond n are dropped without a beep: "123" in a
// field of two keeps "12", Backspace leaves "1", and "4" makes 14.
const EditorCase kCases[] = {
    // Enter
    {"EnterReturnsTypedValue", Editor::Decimal, 6, 0, typed("2.5") + codes({kEnter}), 2.5f, 0},
    {"CharactersBeyondNAreDropped", Editor::Decimal, 4, 0, typed("12345") + codes({kEnter}), 1234.0f, 0},
    {"EnterOnEmptyWithoutDefaultIsRefusedAndEditingRestarts", Editor::Decimal, 4, 0,
     codes({kEnter}) + typed("7") + codes({kEnter}), 7.0f, 1},
    {"EnterOnEmptyGivesTheDefault", Editor::Decimal, 4, 2.5f, codes({kEnter}), 2.5f, 0},
    {"TypedZeroBecomesTinyValue", Editor::Decimal, 4, 0, typed("0") + codes({kEnter}), 1.0e-10f, 0},
    {"LonePointIsZeroAndBecomesTinyValue", Editor::Decimal, 4, 5, typed(".") + codes({kEnter}), 1.0e-10f, 0},
    {"ConversionStopsAtSlash", Editor::Decimal, 6, 0, typed("1.5/2") + codes({kEnter}), 1.5f, 0},
    {"ConversionStopsAtSecondPoint", Editor::Decimal, 6, 0, typed("1.2.3") + codes({kEnter}), 1.2f, 0},
    {"LeadingPoint", Editor::Decimal, 6, 0, typed(".25") + codes({kEnter}), 0.25f, 0},
    {"MinusAndLettersAreIgnored", Editor::Decimal, 6, 0, typed("-3a") + codes({kEnter}), 3.0f, 0},
    {"TypedBackMarkerIsReturnedAsTyped", Editor::Decimal, 6, 0, typed("999") + codes({kEnter}), 999.0f, 0},
    // Backspace
    {"BackspaceOnEmptyDoesNothing", Editor::Decimal, 4, 0, codes({kBackspace}) + typed("5") + codes({kEnter}), 5.0f, 0},
    {"BackspaceCorrectsTheLastCharacter", Editor::Decimal, 4, 0,
     typed("12") + codes({kBackspace}) + typed("3") + codes({kEnter}), 13.0f, 0},
    {"BackspaceFreesRoomAtTheLimit", Editor::Decimal, 2, 0,
     typed("123") + codes({kBackspace}) + typed("4") + codes({kEnter}), 14.0f, 0},
    // Up
    {"UpWithoutDefaultGivesBackMarkerAndDropsText", Editor::Decimal, 4, 0, typed("42") + codes({kUp}), 999.0f, 0},
    {"UpOnEmptyWithDefaultGivesBackMarker", Editor::Decimal, 4, 1500, codes({kUp}), 999.0f, 0},
    {"UpAfterTypingTheDefaultGivesBackMarker", Editor::Decimal, 4, 1500, typed("1500") + codes({kUp}), 999.0f, 0},
    {"UpAfterTypingAnotherValueIsRefused", Editor::Decimal, 4, 1500,
     typed("1600") + codes({kUp}) + typed("1500") + codes({kUp}), 999.0f, 1},
    {"LetterHActsAsUp", Editor::Decimal, 4, 0, typed("H"), 999.0f, 0},
    // Down
    {"DownWithoutDefaultIsIgnored", Editor::Decimal, 4, 0, codes({kDown}) + typed("4") + codes({kEnter}), 4.0f, 0},
    {"DownOnEmptyGivesTheDefault", Editor::Decimal, 4, 7, codes({kDown}), 7.0f, 0},
    {"DownAfterTypingTheDefaultGivesIt", Editor::Decimal, 4, 7, typed("7.0") + codes({kDown}), 7.0f, 0},
    {"DownAfterTypingAnotherValueIsRefused", Editor::Decimal, 4, 7, typed("8") + codes({kDown}) + codes({kDown}), 7.0f,
     1},
    {"LetterPActsAsDown", Editor::Decimal, 4, 7, typed("P"), 7.0f, 0},
    // The whole-number editor
    {"WholeEnterReturnsDigits", Editor::Whole, 2, 0, typed("12") + codes({kEnter}), 12.0f, 0},
    {"WholeDropsBeyondN", Editor::Whole, 1, 0, typed("12") + codes({kEnter}), 1.0f, 0},
    {"WholeIgnoresSlash", Editor::Whole, 2, 0, typed("1/5") + codes({kEnter}), 15.0f, 0},
    // A decimal comma is the point; a whole-number field refuses either
    // separator (the typed text goes, red "?", a beep).
    {"CommaIsThePoint", Editor::Decimal, 6, 0, typed("1,5") + codes({kEnter}), 1.5f, 0},
    {"CommaAfterZero", Editor::Decimal, 4, 0, typed("0,04") + codes({kEnter}), 0.04f, 0},
    {"CommaInAFourDigitValue", Editor::Decimal, 5, 0, typed("111,5") + codes({kEnter}), 111.5f, 0},
    {"LeadingComma", Editor::Decimal, 4, 0, typed(",25") + codes({kEnter}), 0.25f, 0},
    {"CommaAfterPointStopsTheConversion", Editor::Decimal, 6, 0, typed("1.2,3") + codes({kEnter}), 1.2f, 0},
    {"CommaCountsTowardsN", Editor::Decimal, 3, 0, typed("12,5") + codes({kEnter}), 12.0f, 0},
    {"CommaTypedAsTheDefaultGoesDown", Editor::Decimal, 4, 2.5f, typed("2,5") + codes({kDown}), 2.5f, 0},
    {"WholeRefusesComma", Editor::Whole, 2, 0, typed("1,5") + codes({kEnter}), 5.0f, 1},
    {"WholeRefusesPoint", Editor::Whole, 2, 0, typed("1.5") + codes({kEnter}), 5.0f, 1},
    {"WholeRefusedSeparatorThenEnterKeepsTheDefault", Editor::Whole, 2, 3, typed("4,") + codes({kEnter}), 3.0f, 1},
    {"WholeTypedZeroStaysZero", Editor::Whole, 2, 0, typed("0") + codes({kEnter}), 0.0f, 0},
    {"WholeEnterOnEmptyWithoutDefaultIsRefused", Editor::Whole, 2, 0, codes({kEnter}) + typed("3") + codes({kEnter}),
     3.0f, 1},
    {"WholeEnterOnEmptyGivesTheDefault", Editor::Whole, 2, 2, codes({kEnter}), 2.0f, 0},
    {"WholeUpGivesZero", Editor::Whole, 2, 0, typed("4") + codes({kUp}), 0.0f, 0},
    {"WholeUpAfterAnotherValueIsRefused", Editor::Whole, 2, 3, typed("4") + codes({kUp}) + codes({kUp}), 0.0f, 1},
    {"WholeDownOnEmptyGivesTheDefault", Editor::Whole, 2, 2, codes({kDown}), 2.0f, 0},
    {"WholeDownAfterTypingTheDefault", Editor::Whole, 2, 2, typed("02") + codes({kDown}), 2.0f, 0},
    {"WholeLongDigitsAreHeldToTheIntegerRange", Editor::Whole, 6, 0, typed("999999") + codes({kEnter}), 32767.0f, 0},
};

class EditorResultTest : public ::testing::TestWithParam<EditorCase> {};

TEST_P(EditorResultTest, ReturnsAndBeeps) {
  const EditorCase& c = GetParam();
  ScreenHarness rig(c.keys);
  // No row expects -1, so a result that was never assigned cannot pass for a correct one.
  float result = -1;
  const int status = rig.exit_status([&](App& app) {
    if (c.editor == Editor::Decimal)
      result = edit_decimal_field(app, kX, kY, c.n, c.d);
    else
      result = edit_whole_field(app, kX, kY, c.n, static_cast<std::int16_t>(c.d));
  });
  // Status -1 means that the editor returned and the program was not ended. The test stops here
  // otherwise, since result would still hold its starting value.
  ASSERT_EQ(status, -1) << "the editor did not return";
  // The comparison is exact, so the typed text must convert to the very float of the literal, such
  // as 0.04f for "0,04".
  EXPECT_EQ(result, c.expected);
  EXPECT_EQ(rig.machine.beep_count(), c.beeps);
  // An editor that left too early would leave codes unread. If the first Up after "1600" were
  // accepted, the result would be 999 all the same, and only the beep count and the remaining
  // codes would show it.
  EXPECT_EQ(rig.machine.codes_left(), 0u);
  // The settings the forms draw their help with.
  EXPECT_EQ(rig.painter.text_font(), SMALL_FONT);
  EXPECT_EQ(rig.painter.text_size(), 4);
  EXPECT_EQ(rig.painter.text_direction(), HORIZ_DIR);
  EXPECT_EQ(rig.painter.getcolor(), 3);
  EXPECT_EQ(rig.painter.fill_pattern(), SOLID_FILL);
  EXPECT_EQ(rig.painter.fill_colour(), 7);
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Cases, EditorResultTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The field mid-edit: the script runs out while the editor waits.
class EditorScreenTest : public ::testing::Test {
 protected:
  // Each call builds a new harness, so one test can compare several scripts without leftovers from
  // the previous screen. The editor's return value is dropped; the status and the pixels are what
  // remain to be checked.
  void edit(std::vector<int> keys, float d = 0, int n = 6) {
    rig = std::make_unique<ScreenHarness>(std::move(keys));
    // The whole screen is filled with colour 7 first, so that pixels of colour 3 (text and cursor)
    // or 4 (the refusal mark) can only come from the editor.
    rig->painter.setfillstyle(SOLID_FILL, 7);
    rig->painter.bar(0, 0, 639, 479);
    status = rig->exit_status([&](App& app) { edit_decimal_field(app, kX, kY, n, d); });
  }
  // Cell k's cursor bar (x + 8(k + 1), y - 1)-(x + 8(k + 1) + 8, y); its last
  // column is shared with the next cell, which Backspace clears after it.
  bool cursor_under(int k) const {
    // For k = 2 this covers x = 324 to 331 in rows 199 and 200; one pixel of another colour is
    // enough to say no.
    for (int x = kX + 8 * (k + 1); x <= kX + 8 * (k + 1) + 7; ++x)
      for (int y = kY - 1; y <= kY; ++y)
        if (rig->pixel(x, y) != 3) return false;
    return true;
  }
  // Both corners are included, and each matching pixel adds 1 through the bool.
  int count(int x1, int y1, int x2, int y2, int colour) const {
    int n = 0;
    for (int x = x1; x <= x2; ++x)
      for (int y = y1; y <= y2; ++y) n += rig->pixel(x, y) == colour;
    return n;
  }
  // Empty until edit() or the test itself creates a harness; cursor_under() and count() read
  // through it and need it set.
  std::unique_ptr<ScreenHarness> rig;
  int status = 0;
};

// The cursor stands in the cell after the text, so its cell number equals the number of
// characters: 0 when empty, 2 after "12", 1 after Backspace.
TEST_F(EditorScreenTest, CursorFollowsTypingAndBackspace) {
  edit({});
  EXPECT_EQ(status, kExitKeysExhausted);
  EXPECT_TRUE(cursor_under(0));
  edit(typed("12"));
  EXPECT_TRUE(cursor_under(2));
  EXPECT_EQ(rig->pixel(kX + 8, kY), 7);  // the first cursor is gone
  edit(typed("12") + codes({kBackspace}));
  EXPECT_TRUE(cursor_under(1));
  // x = 330 lies in cell 2 (324 to 332), where the cursor stood before Backspace.
  EXPECT_EQ(rig->pixel(kX + 30, kY), 7);
  // The rows end at kY - 2 to keep the cursor, which has the text's colour 3, out of the count.
  EXPECT_EQ(count(kX + 17, kY - 9, kX + 32, kY - 2, 3), 0);  // the second digit is gone
}

TEST_F(EditorScreenTest, TypingClearsTheFieldToX609) {
  rig = std::make_unique<ScreenHarness>(typed("5"));
  // Colour 4 replaces the usual 7 because the editor clears with 7, and on a background of 7 the
  // edges of the cleared area could not be seen.
  rig->painter.setfillstyle(SOLID_FILL, 4);
  rig->painter.bar(0, 0, 639, 479);
  rig->exit_status([&](App& app) { edit_decimal_field(app, kX, kY, 4, 0); });
  EXPECT_EQ(rig->pixel(kX + 8, kY - 9), 7);
  EXPECT_EQ(rig->pixel(609, kY - 9), 7);
  EXPECT_EQ(rig->pixel(609, kY - 2), 7);
  // The pixels just outside, at x = 610, x = 307 and y = 190, must keep the background, which
  // fixes the right, left and top edges.
  EXPECT_EQ(rig->pixel(610, kY - 5), 4);
  EXPECT_EQ(rig->pixel(kX + 7, kY - 5), 4);
  EXPECT_EQ(rig->pixel(kX + 20, kY - 10), 4);
}

TEST_F(EditorScreenTest, RefusalShowsRedQuestionMarkUntilTyping) {
  edit(codes({kEnter}));
  EXPECT_EQ(rig->machine.beep_count(), 1);
  EXPECT_GT(count(kX + 8, kY - 9, kX + 15, kY - 2, 4), 0) << "red ? at (x + 8, y - 9)";
  EXPECT_TRUE(cursor_under(0));
  edit(codes({kEnter}) + typed("1"));
  // The area reaches past the mark's cell and down to the cursor rows, so no red remainder can
  // hide beside the new digit.
  EXPECT_EQ(count(kX + 8, kY - 9, kX + 30, kY, 4), 0);
}

TEST_F(EditorScreenTest, RefusedBackwardsMoveRemovesTheTypedText) {
  // The typed 16 differs from the default 15, so Up is refused.
  edit(typed("16") + codes({kUp}), 15);
  EXPECT_EQ(rig->machine.beep_count(), 1);
  EXPECT_EQ(count(kX + 17, kY - 9, kX + 40, kY - 2, 3), 0);
  EXPECT_GT(count(kX + 8, kY - 9, kX + 15, kY - 2, 4), 0);
  EXPECT_TRUE(cursor_under(0));
}

TEST_F(EditorScreenTest, CommaIsShownAsThePoint) {
  edit(typed("1,5"));
  // The lambda reads rig at the time of the call, so after the second edit() it takes the new
  // screen. Its columns, 309 to 340, hold three characters and the cursor behind them.
  const auto point_shot = [&] {
    std::vector<int> pixels;
    for (int x = kX + 9; x <= kX + 40; ++x)
      for (int y = kY - 9; y <= kY; ++y) pixels.push_back(rig->pixel(x, y));
    return pixels;
  };
  const std::vector<int> with_comma = point_shot();
  edit(typed("1.5"));
  EXPECT_EQ(with_comma, point_shot());
}

TEST_F(EditorScreenTest, WholeFieldRefusesASeparatorWithTheRedMark) {
  // The field holds two characters and is already full when the comma arrives. The separator must
  // still be refused with a beep, not silently dropped like a digit beyond n.
  rig = std::make_unique<ScreenHarness>(typed("12,"));
  rig->painter.setfillstyle(SOLID_FILL, 7);
  rig->painter.bar(0, 0, 639, 479);
  status = rig->exit_status([&](App& app) { edit_whole_field(app, kX, kY, 2, 0); });
  EXPECT_EQ(rig->machine.beep_count(), 1);
  EXPECT_GT(count(kX + 8, kY - 9, kX + 15, kY - 2, 4), 0) << "red ? at (x + 8, y - 9)";
  EXPECT_EQ(count(kX + 17, kY - 9, kX + 40, kY - 2, 3), 0) << "the typed digits are gone";
  EXPECT_TRUE(cursor_under(0));
}

TEST_F(EditorScreenTest, LeavingRemovesTheCursorAndKeepsTheText) {
  rig = std::make_unique<ScreenHarness>(typed("12") + codes({kEnter}));
  rig->painter.setfillstyle(SOLID_FILL, 7);
  rig->painter.bar(0, 0, 639, 479);
  rig->exit_status([&](App& app) { edit_decimal_field(app, kX, kY, 4, 0); });
  // These are the cursor's rows only; the next check looks above them for the digits, which must
  // survive leaving.
  EXPECT_EQ(count(kX, kY - 1, kX + 40, kY, 3), 0);
  EXPECT_GT(count(kX + 9, kY - 9, kX + 24, kY - 2, 3), 0);
}

// The text-to-number conversion at the limits of a double: too many digits
// before the point overflow, a value too small for a double is 0.
TEST(DecimalValue, OverflowAndUnderflowOfLongTexts) {
  // 400 zeros go past both ends of a double: "1" before them is 1e400, above the largest value of
  // about 1.8e308, and "0." before them with a 1 behind is 1e-401, below the smallest. Overflow
  // must give DBL_MAX, not infinity.
  const std::string zeros(400, '0');
  EXPECT_EQ(decimal_value("1" + zeros), DBL_MAX);
  EXPECT_EQ(decimal_value("1" + zeros + ".5"), DBL_MAX);
  EXPECT_EQ(decimal_value("0." + zeros + "1"), 0.0);
  EXPECT_EQ(decimal_value("." + zeros + "7"), 0.0);
  EXPECT_EQ(decimal_value("00." + zeros + "1/2"), 0.0);
}

// Both editors have typed text and a default of 3 here, yet Esc yields neither and ends the
// program.
TEST(EditorEscape, EndsTheProgramWithTheClosingScreenAndStatusOne) {
  for (Editor editor : {Editor::Decimal, Editor::Whole}) {
    ScreenHarness rig(typed("12") + codes({kEsc}));
    rig.painter.setfillstyle(SOLID_FILL, 7);
    rig.painter.bar(0, 0, 639, 479);
    // run() gives the whole exit record, including the closing-screen flag, and is empty when the
    // editor returns normally, so it is asserted before it is read.
    const std::optional<ProgramExit> exit = rig.run([&](App& app) {
      if (editor == Editor::Decimal)
        edit_decimal_field(app, kX, kY, 4, 3);
      else
        edit_whole_field(app, kX, kY, 2, 3);
    });
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->status, kExitEditorEscape);
    EXPECT_TRUE(exit->closing_screen);
    // The screen was filled with 7 beforehand, so a 0 here shows that it really was cleared.
    EXPECT_EQ(rig.pixel(kX + 8, kY - 9), 0) << "the screen is cleared";
    EXPECT_EQ(rig.pixel(320, 240), 0);
  }
}

}  // namespace
}  // namespace km::test
