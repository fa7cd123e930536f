/*
 * Runs the key script parser over two tables of scripts, one it must turn into an exact list of
 * key codes and one it must refuse with an exact message. Each table row becomes a test of its
 * own, named after the row, so a failure points at a single script. The two tables together pin
 * down the script syntax, so a change to the syntax or to the wording of an error needs its row
 * changed here too.
 */
#include <gtest/gtest.h>

#include "platform/key_script.h"

namespace km {
namespace {

struct GoodScript {
  const char* name;
  const char* text;
  // Values in typing order. An arrow takes two entries, 0 and then its scan code, and Shift sets
  // bit 7 of the second: {Up} gives 0, 72 and {Shift+Up} gives 0, 72 + 128 = 200.
  std::vector<int> codes;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the
  // raw bytes of the struct.
  friend void PrintTo(const GoodScript& c, std::ostream* os) { *os << c.name; }
};

class KeyScriptParses : public testing::TestWithParam<GoodScript> {};

TEST_P(KeyScriptParses, GivesTheCodes) {
  const Result<std::vector<int>> script = parse_key_script(GetParam().text);
  // Stops the test here on failure, because the next line dereferences the result, which needs a
  // value.
  ASSERT_TRUE(script.ok()) << "line " << (script ? "" : script.error());
  EXPECT_EQ(*script, GetParam().codes);
}

// Cyrillic rows expect one code per character, not per UTF-8 byte: D0 90 gives the single code
// 0x80. A # opens a comment only as the first non-blank character of its line. GoogleTest needs
// the row names to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyScriptParses,
    testing::Values(
        GoodScript{"Empty", "", {}}, GoodScript{"NamedKeys", "{Enter}{Esc}{Backspace}{Space}", {13, 27, 8, 32}},
        GoodScript{"ArrowsGiveTwoCodes", "{Up}{Down}{Left}{Right}", {0, 72, 0, 80, 0, 75, 0, 77}},
        GoodScript{"ShiftArrowsGiveTheArrowsCodesWithBit7",
                   "{Shift+Up}{Shift+Down} {Shift+Left}{Shift+Right}{Up}",
                   {0, 200, 0, 208, 0, 203, 0, 205, 0, 72}},
        GoodScript{"RawCodes", "{0}{59}{255}{007}", {0, 59, 255, 7}},
        GoodScript{"CharactersTypeThemselves", "12.5/3Ph", {'1', '2', '.', '5', '/', '3', 'P', 'h'}},
        GoodScript{"CyrillicIsCp866", "Аяё", {0x80, 0xEF, 0xF1}},
        GoodScript{"WhitespaceSkipped", "  1 \t2\r\n\n 3 {Enter}\n", {'1', '2', '3', 13}},
        GoodScript{"CommentLines", "# typed below\n1\n   # indented comment {Bogus\n2", {'1', '2'}},
        GoodScript{"HashInsideALineIsTyped", "1#", {'1', '#'}}, GoodScript{"ClosingBraceAlone", "}", {'}'}},
        GoodScript{"NoFinalNewline", "{Enter}", {13}},
        GoodScript{"LeadingZerosKeepTheValue", "{000001}{0000000000255}{000}", {1, 255, 0}},
        GoodScript{"ByteOrderMarkAtTheStartSkipped", "\xEF\xBB\xBF# a comment after the mark\n{Enter}\n2", {13, '2'}},
        GoodScript{"LongestFormsAreCharacters", "\xD0\x90\x7F", {0x80, 0x7F}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadScript {
  const char* name;
  // A std::string, since one row holds a NUL byte that would end a C string early.
  std::string text;
  int line;
  const char* message;  // exactly
  friend void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }
};

class KeyScriptRejects : public testing::TestWithParam<BadScript> {};

TEST_P(KeyScriptRejects, NamesTheLineAndTheFault) {
  const Result<std::vector<int>> script = parse_key_script(GetParam().text);
  ASSERT_FALSE(script.ok());
  EXPECT_EQ(script.error(), std::to_string(GetParam().line) + ": " + GetParam().message);
}

using namespace std::string_literals;

// Quoted names and numbers are cut to at most 20 bytes without splitting a character: x and nine
// two-byte letters make 19, and a tenth would end at 21. The overlong rows would pass as keys in a
// lenient decoder, as C0 9B carries the bits of 27, the code of {Esc}.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyScriptRejects,
    testing::Values(
        BadScript{"UnknownName", "1\n{Enter}{Tab}", 2, "unknown key name {Tab}"},
        BadScript{"NamesAreCaseSensitive", "{enter}", 1, "unknown key name {enter}"},
        BadScript{"EmptyBraces", "{}", 1, "unknown key name {}"},
        BadScript{"LongNameIsCut", std::string("{").append(100000, 'x').append("}"), 1,
                  "unknown key name {xxxxxxxxxxxxxxxxxxxx...}"},
        BadScript{"LongNameIsCutBetweenCharacters", "{xфффффффффффф}", 1, "unknown key name {xффффффффф...}"},
        BadScript{"Unclosed", "# c\n\n{Enter", 3, "unclosed '{'"},
        BadScript{"CodeAbove255", "{256}", 1, "key code 256 is above 255"},
        BadScript{"AboveWithLeadingZeros", "{0000256}", 1, "key code 0000256 is above 255"},
        BadScript{"LongNumberIsCut", std::string("{").append(100000, '9').append("}"), 1,
                  "key code 99999999999999999999... is above 255"},
        BadScript{"NegativeIsNoCode", "{-1}", 1, "unknown key name {-1}"},
        BadScript{"CharacterOutsideCp866", "1\n\u20AC", 2, "character '\u20AC' has no CP866 code"},
        BadScript{"OverlongDigit", "1\n\xC0\xB2", 2, "invalid UTF-8 (bytes C0 B2)"},
        BadScript{"OverlongEsc", "\xC0\x9B", 1, "invalid UTF-8 (bytes C0 9B)"},
        BadScript{"OverlongNul", "\xC0\x80", 1, "invalid UTF-8 (bytes C0 80)"},
        BadScript{"OverlongEnterInFourBytes", "\xF0\x80\x80\x8D", 1, "invalid UTF-8 (bytes F0 80 80 8D)"},
        BadScript{"OverlongInThreeBytes", "\xE0\x81\x81", 1, "invalid UTF-8 (bytes E0 81 81)"},
        BadScript{"Surrogate", "\xED\xA0\x80", 1, "invalid UTF-8 (bytes ED A0 80)"},
        BadScript{"AboveU10FFFF", "\xF4\x90\x80\x80", 1, "invalid UTF-8 (bytes F4 90 80 80)"},
        BadScript{"FiveByteLead", "\xF8\x88\x80\x80", 1, "invalid UTF-8 (bytes F8 88 80 80)"},
        BadScript{"LoneContinuationByte", "\x80", 1, "invalid UTF-8 (bytes 80)"},
        BadScript{"CutSequence", "\xD0", 1, "invalid UTF-8 (bytes D0)"},
        BadScript{"NulByte", "1\n2\0003"s, 2, "a NUL byte is no key (write {0} for code 0)"},
        BadScript{"MarkOnlyAtTheStart", "1\n\xEF\xBB\xBF", 2, "character '\xEF\xBB\xBF' has no CP866 code"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace km
