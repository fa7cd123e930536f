#include <gtest/gtest.h>

#include "platform/key_script.h"

namespace km {
namespace {

struct GoodScript {
  const char* name;
  const char* text;
  std::vector<int> codes;
  friend void PrintTo(const GoodScript& c, std::ostream* os) { *os << c.name; }
};

class KeyScriptParses : public testing::TestWithParam<GoodScript> {};

TEST_P(KeyScriptParses, GivesTheCodes) {
  const KeyScript script = parse_key_script(GetParam().text);
  ASSERT_TRUE(script.ok()) << "line " << script.error_line << ": " << script.error;
  EXPECT_EQ(script.codes, GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyScriptParses,
    testing::Values(
        GoodScript{"Empty", "", {}},
        GoodScript{"NamedKeys", "{Enter}{Esc}{Backspace}{Space}", {13, 27, 8, 32}},
        GoodScript{"ArrowsGiveTwoCodes", "{Up}{Down}{Left}{Right}", {0, 72, 0, 80, 0, 75, 0, 77}},
        GoodScript{"RawCodes", "{0}{59}{255}{007}", {0, 59, 255, 7}},
        GoodScript{"CharactersTypeThemselves", "12.5/3Ph", {'1', '2', '.', '5', '/', '3', 'P', 'h'}},
        GoodScript{"CyrillicIsCp866", "Аяё", {0x80, 0xEF, 0xF1}},
        GoodScript{"WhitespaceSkipped", "  1 \t2\r\n\n 3 {Enter}\n", {'1', '2', '3', 13}},
        GoodScript{"CommentLines", "# typed below\n1\n   # indented comment {Bogus\n2", {'1', '2'}},
        GoodScript{"HashInsideALineIsTyped", "1#", {'1', '#'}},
        GoodScript{"ClosingBraceAlone", "}", {'}'}},
        GoodScript{"NoFinalNewline", "{Enter}", {13}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadScript {
  const char* name;
  const char* text;
  int line;
  const char* mentions;
  friend void PrintTo(const BadScript& c, std::ostream* os) { *os << c.name; }
};

class KeyScriptRejects : public testing::TestWithParam<BadScript> {};

TEST_P(KeyScriptRejects, NamesTheLine) {
  const KeyScript script = parse_key_script(GetParam().text);
  EXPECT_FALSE(script.ok());
  EXPECT_EQ(script.error_line, GetParam().line);
  EXPECT_NE(script.error.find(GetParam().mentions), std::string::npos) << script.error;
  EXPECT_TRUE(script.codes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyScriptRejects,
    testing::Values(BadScript{"UnknownName", "1\n{Enter}{Tab}", 2, "Tab"},
                    BadScript{"NamesAreCaseSensitive", "{enter}", 1, "enter"},
                    BadScript{"EmptyBraces", "{}", 1, "unknown"},
                    BadScript{"Unclosed", "# c\n\n{Enter", 3, "unclosed"},
                    BadScript{"CodeAbove255", "{256}", 1, "256"},
                    BadScript{"LongNumber", "{0000001}", 1, "255"},
                    BadScript{"NegativeIsNoCode", "{-1}", 1, "-1"},
                    BadScript{"CharacterOutsideCp866", "1\n€", 2, "CP866"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace km
