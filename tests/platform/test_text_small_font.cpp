// The small stroked font: every letter draws and is distinct, glyphs are
// spaced evenly, the Cyrillic alphabet is in order, proportions fit the
// screens' help lines, strokes ignore the line style.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/text/cp866.h"
#include "tests/platform/text_canvas.h"

namespace km {
namespace {

using text_test::InkBox;

struct SmallFontTest : text_test::TextCanvas {
  SmallFontTest() { small_font(); }

  // The glyph's pixels relative to the pen position (x, y).
  std::set<std::pair<int, int>> shape(unsigned char code) {
    draw(100, 100, std::string(1, static_cast<char>(code)));
    std::set<std::pair<int, int>> px;
    for (int y = 80; y < 130; ++y)
      for (int x = 90; x < 130; ++x)
        if (surface->pixel(x, y) == text_test::kInk) px.emplace(x - 100, y - 100);
    return px;
  }
};

std::vector<unsigned char> cyrillic_letters() {
  std::vector<unsigned char> codes;
  for (int b = 0x80; b <= 0xAF; ++b) codes.push_back(static_cast<unsigned char>(b));
  for (int b = 0xE0; b <= 0xF1; ++b) codes.push_back(static_cast<unsigned char>(b));
  return codes;
}

TEST_F(SmallFontTest, EveryLetterAndPrintableCharacterDrawsInsideItsBox) {
  std::vector<unsigned char> codes = cyrillic_letters();
  for (int b = 0x21; b <= 0x7E; ++b) codes.push_back(static_cast<unsigned char>(b));
  // The code page's other letters and the signs that names hold: Є є Ї ї Ў ў ° ∙ · №.
  for (int b = 0xF2; b <= 0xFA; ++b) codes.push_back(static_cast<unsigned char>(b));
  codes.push_back(0xFC);
  for (unsigned char code : codes) {
    const std::string text(1, static_cast<char>(code));
    const InkBox box = draw(100, 100, text);
    const std::string name = cp866_to_utf8(text);
    EXPECT_GT(box.pixels, 0) << name;
    EXPECT_GT(g.textwidth(text), 0) << name;
    EXPECT_GE(box.left, 99) << name;
    EXPECT_LE(box.right, 100 + g.textwidth(text)) << name;
    EXPECT_GE(box.top, 100 - 3) << name;  // accents and brackets a little above
    EXPECT_LE(box.bottom, 100 + g.textheight(text)) << name;
    EXPECT_EQ(foreign_pixels(), 0) << name;
  }
}

std::vector<unsigned char> latin_letters() {
  std::vector<unsigned char> codes;
  for (int b = 'A'; b <= 'Z'; ++b) codes.push_back(static_cast<unsigned char>(b));
  for (int b = 'a'; b <= 'z'; ++b) codes.push_back(static_cast<unsigned char>(b));
  return codes;
}

TEST_F(SmallFontTest, LettersAreDistinctExceptTheLatinTwins) {
  // Letters shared with the Latin alphabet look exactly like the Latin ones,
  // so that a Latin letter slipped into a Russian text does not stand out.
  const std::map<std::string, std::string> twins = {
      {"А", "A"}, {"В", "B"}, {"Е", "E"}, {"К", "K"}, {"М", "M"}, {"Н", "H"}, {"О", "O"}, {"Р", "P"}, {"С", "C"},
      {"Т", "T"}, {"Х", "X"}, {"а", "a"}, {"е", "e"}, {"о", "o"}, {"р", "p"}, {"с", "c"}, {"у", "y"}, {"х", "x"}};
  std::map<std::set<std::pair<int, int>>, std::string> seen;
  std::vector<unsigned char> codes = latin_letters();
  for (unsigned char code : cyrillic_letters()) codes.push_back(code);
  for (unsigned char code : codes) {
    const std::string name = cp866_to_utf8(std::string(1, static_cast<char>(code)));
    const auto [it, fresh] = seen.emplace(shape(code), name);
    const auto twin = twins.find(name);
    if (twin != twins.end())
      EXPECT_EQ(it->second, twin->second) << name << " differs from its Latin twin";
    else
      EXPECT_TRUE(fresh) << name << " looks like " << it->second;
  }
}

// Every advance is a whole number of pixel steps, so a character draws the
// same pixels whatever stands before it, and a letter or digit leaves the
// last column of its advance empty: neighbours never touch and the gaps
// between letters are even ("ТИП", not "ТИ П").
TEST_F(SmallFontTest, CharactersDrawAlikeWhereverTheyStandAndLettersNeverTouch) {
  auto ink_at = [&](int x, std::string_view text) {
    draw(x, 100, text);
    std::set<std::pair<int, int>> px;
    for (int y = 90; y < 115; ++y)
      for (int sx = x - 2; sx < x + 80; ++sx)
        if (surface->pixel(sx, y) == text_test::kInk) px.emplace(sx, y);
    return px;
  };
  std::vector<unsigned char> codes = cyrillic_letters();
  for (int b = 0x21; b <= 0x7E; ++b) codes.push_back(static_cast<unsigned char>(b));
  for (const char* prefix : {"i", "Ж", "ТИ", "a ", "1.", "%", "?", "*[", "_!"}) {
    const std::string before = to_cp866(prefix);
    const auto prefix_ink = ink_at(100, before);
    for (unsigned char code : codes) {
      const std::string c(1, static_cast<char>(code));
      auto expected = ink_at(100 + g.textwidth(before), c);
      expected.insert(prefix_ink.begin(), prefix_ink.end());
      EXPECT_EQ(ink_at(100, before + c), expected) << prefix << " then " << cp866_to_utf8(c);
    }
  }
  std::vector<unsigned char> letters = latin_letters();
  for (unsigned char code : cyrillic_letters()) letters.push_back(code);
  for (int b = '0'; b <= '9'; ++b) letters.push_back(static_cast<unsigned char>(b));
  for (unsigned char code : letters) {
    const std::string c(1, static_cast<char>(code));
    const InkBox box = draw(100, 100, c);
    EXPECT_GE(box.left, 100) << cp866_to_utf8(c);
    EXPECT_LE(box.right, 100 + g.textwidth(c) - 2) << cp866_to_utf8(c);
  }
}

// Alphabet order: the letters that reach below the baseline or above the
// capitals (small letters: above the x-height) are the ones Russian type has.
TEST_F(SmallFontTest, DescendersAndAscendersBelongToTheRightLetters) {
  auto lowest = [&](unsigned char c) {
    int m = -100;
    for (auto [x, y] : shape(c)) m = std::max(m, y);
    return m;
  };
  auto highest = [&](unsigned char c) {
    int m = 100;
    for (auto [x, y] : shape(c)) m = std::min(m, y);
    return m;
  };
  const int baseline = lowest('H');
  const int cap_top = highest('H');
  const int x_height_top = highest('x');
  const std::set<std::string> descending = {"Д", "Ц", "Щ", "д", "р", "у", "ф", "ц", "щ"};
  const std::set<std::string> tall_small = {"б", "ф", "й", "ё"};
  for (unsigned char code : cyrillic_letters()) {
    const std::string name = cp866_to_utf8(std::string(1, static_cast<char>(code)));
    EXPECT_EQ(lowest(code) > baseline + 1, descending.count(name) == 1) << name;
    const bool small = code >= 0xA0 && code != 0xF0;  // а..п, р..я, ё; 0xF0 is Ё
    if (small)
      EXPECT_EQ(highest(code) < x_height_top - 1, tall_small.count(name) == 1) << name;
    else
      EXPECT_LE(highest(code), cap_top + 1) << name << " is a capital";
  }
  EXPECT_LT(highest(static_cast<unsigned char>("Й"_cp.view()[0])), cap_top) << "the breve stands above";
  EXPECT_LT(highest(static_cast<unsigned char>("Ё"_cp.view()[0])), cap_top) << "the dots stand above";
}

TEST_F(SmallFontTest, CapitalsAndLineHeightFitTheTwentyPixelLines) {
  const InkBox caps = draw(50, 50, "НЕПТ"_cp);
  EXPECT_GE(caps.height(), 7);
  EXPECT_LE(caps.height(), 8);
  EXPECT_EQ(caps.top, 50) << "top justification puts the capitals' top at y";
  const InkBox all = draw(50, 50, "Йрдуф"_cp);
  EXPECT_LE(all.height(), 13);
  EXPECT_GE(g.textheight("x"), 10);
  EXPECT_LE(g.textheight("x"), 11);
}

const char* const kHelpLines[] = {"Программа  'КАРМИТАС'  предназначена  для расчета выбросов вредных веществ",
                                  "и их рассеивания энергетическими, промышленными и отопительными котельными",
                                  "агрегатами. К числу оцениваемых токсичных веществ относятся : оксиды азота,",
                                  "оксиды  серы,  золовые  частицы,  пентаоксид  ванадия, оксид углерода. При",
                                  "определении выбросов  вредных  веществ у пользователя  имеется возможность",
                                  "выбора расчетной методики :",
                                  "    1. ВТИ и НПО ЦКТИ,  позволяющая рассчитать количество вредных выбросов",
                                  "       при  факельном  сжигании  топлива, а  также  оценить  эффективность ",
                                  "       применения методов их подавления в топочных устройствах;",
                                  "    2. Методика  Рихтера Л.А.,  позволяющая  расчитывать  выбросы  вредных",
                                  "       веществ для работающих котлов с учетом их фактической нагрузки.",
                                  "Основанием для выполнения соответствующих расчетов служат данные полученные",
                                  "при тепловом и аэродинамических расчетах котельного агрегата."};

TEST_F(SmallFontTest, HelpWindowLinesFitTheWindowAndDoNotOverlap) {
  int previous_bottom = 0;
  for (int k = 0; k < 13; ++k) {
    const std::string text = to_cp866(kHelpLines[k]);
    const int y = 100 + 20 * k;
    const InkBox box = draw(95, y, text);
    EXPECT_GE(box.left, 95) << k;
    EXPECT_LE(box.right, 565) << k;
    EXPECT_LE(95 + g.textwidth(text), 565) << k;
    EXPECT_GT(box.top, previous_bottom) << k;
    previous_bottom = box.bottom;
    EXPECT_LT(box.bottom, y + 20) << k;
  }
  // The longest line uses most of the window, not a cramped part of it.
  EXPECT_GE(g.textwidth(to_cp866(kHelpLines[0])), 400);
}

TEST_F(SmallFontTest, HelpBoxCaptionFitsItsGap) {
  // "КОНТЕКСТНАЯ СПРАВКА" at (473, 335) in the gap (465, 335)-(590, 345).
  const InkBox box = draw(473, 335, "КОНТЕКСТНАЯ СПРАВКА"_cp);
  EXPECT_LE(box.right, 590);
  EXPECT_LE(box.bottom, 345);
}

TEST_F(SmallFontTest, SpacesKeepTheirWidth) {
  // Widths are rounded to pixels once per text, so n spaces are n times one
  // space to within a pixel.
  const int one = g.textwidth(" ");
  const int four = g.textwidth("    ");
  EXPECT_GE(one, 3);
  EXPECT_NEAR(four, 4 * one, 1);
  EXPECT_NEAR(draw(95, 50, "    1."_cp).left, draw(95 + four, 50, "1."_cp).left, 1);
  EXPECT_GT(g.textwidth("a  b"), g.textwidth("a b"));
  EXPECT_EQ(draw(95, 50, "    ").pixels, 0);
}

TEST_F(SmallFontTest, StrokesAreSolidWhateverTheLineStyle) {
  const InkBox solid = draw(60, 60, "ШЖЮ"_cp);
  const auto solid_pixels = surface->pixels();
  g.setlinestyle(DOTTED_LINE, 0, 3);
  const InkBox dotted = draw(60, 60, "ШЖЮ"_cp);
  EXPECT_EQ(dotted.pixels, solid.pixels);
  EXPECT_TRUE(surface->pixels() == solid_pixels);
  EXPECT_EQ(g.line_style(), DOTTED_LINE);
  EXPECT_EQ(g.line_thickness(), 3);
  EXPECT_EQ(g.getcolor(), text_test::kInk);
}

TEST_F(SmallFontTest, WidthIsTheSumOfTheCharactersAndMatchesTheInk) {
  const std::string text = "ДОЛЯ SO2, %"_cp.str();
  int sum = 0;
  for (char c : text) sum += g.textwidth(std::string(1, c));
  EXPECT_NEAR(g.textwidth(text), sum, static_cast<int>(text.size()));  // rounding per character
  const InkBox box = draw(200, 200, text);
  EXPECT_LE(box.right, 200 + g.textwidth(text));
  EXPECT_GE(box.right, 200 + g.textwidth(text) - 4);
}

TEST_F(SmallFontTest, BoxDrawingAndControlCodesAdvanceWithoutDrawing) {
  for (int code : {0x01, 0x10, 0xB3, 0xC4, 0xDB, 0xFE}) {
    const std::string text(1, static_cast<char>(code));
    EXPECT_EQ(draw(100, 100, text).pixels, 0) << code;
    EXPECT_GT(g.textwidth(text), 0) << code;
  }
}

}  // namespace
}  // namespace km
