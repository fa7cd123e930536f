// What the results screen writes: numbers with their significant digits,
// red for values strictly above their limit, every text of the worked
// examples, and which toxicity shares become pie sectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/results/substances.h"
#include "core/text/cp866.h"
#include "core/text/number_text.h"
#include "emission/results_layout.h"
#include "emission/toxicity_sectors.h"
#include "emission_examples.h"

namespace km::test {
namespace {

TEST(ResultsLayout, ShownNumbers) {
  struct Case {
    float value;
    int digits;
    const char* shown;
  };
  // With four digits, 703.951418 rounds to 704.0 and drops the trailing zero. The exponent form
  // starts where the decimal exponent is below -4 or reaches the digit count: 0.0001873 stays
  // plain, 1.234e-05 does not, and 1023 stays plain while 12345 does not. 12345 is an exact tie
  // between 1.234 and 1.235 and goes to the even digit.
  const Case cases[] = {
      {278.159424f, 4, "278.2"},
      {703.951418f, 4, "704"},
      {2.24302268f, 2, "2.2"},
      {22.5429416f, 2, "23"},
      {0.0f, 4, "0"},
      {0.0186271612f, 3, "0.0186"},
      {0.000187277692f, 4, "0.0001873"},
      {0.00001234f, 4, "1.234e-05"},
      {24790254.0f, 4, "2.479e+07"},
      {1023.20898f, 4, "1023"},
      {12345.0f, 4, "1.234e+04"},
  };
  for (const Case& c : cases) EXPECT_EQ(significant(c.value, c.digits), c.shown) << c.value;
}

TEST(ResultsLayout, OnlyStrictlyAboveTheLimitIsRed) {
  EXPECT_EQ(limit_colour(0.085f, kSubstances[0].limit), 3);
  // nextafter gives the smallest float above 0.085, so a comparison with any tolerance, or one
  // made on the rounded text, would fail here.
  EXPECT_EQ(limit_colour(std::nextafter(0.085f, 1.0f), kSubstances[0].limit), 4);
  EXPECT_EQ(limit_colour(0.0854312479f, kSubstances[0].limit), 4);
  EXPECT_EQ(limit_colour(0.0232244898f, kSubstances[0].limit), 3);
  EXPECT_EQ(limit_colour(1.0f, kSubstances[3].limit), 3);
}

// The texts at one row of the panel, left to right.
std::vector<PlacedString> row(const std::vector<PlacedString>& texts, int y) {
  std::vector<PlacedString> r;
  for (const PlacedString& t : texts)
    if (t.y == y) r.push_back(t);
  // Sorting by x makes the checks independent of the order in which results_texts emits its
  // strings, and lets the tests below pick a column by index: 0 for the name, 1 for the value, 2
  // for what stands to its right.
  std::sort(r.begin(), r.end(), [](const PlacedString& a, const PlacedString& b) { return a.x < b.x; });
  return r;
}

// Expected texts are written in UTF-8 and converted, because the layout holds CP866 bytes. The
// default colour 3 is the one limit_colour gives a value within its limit.
PlacedString text(const char* utf8, int x, int y, int colour = 3) { return {to_cp866(utf8), x, y, colour}; }

TEST(ResultsLayout, VtiWorkedExample) {
  const std::vector<PlacedString> t = results_texts(results_of(vti_example()));
  using Row = std::vector<PlacedString>;
  // Comparing whole rows checks bytes, positions and colours together, and also fails if an extra
  // string turns up at the same y.
  EXPECT_EQ(row(t, 83), (Row{text("ВЕЛИЧИНА ВЫБРОСОВ:", 300, 83), text("г/c", 498, 83), text("мг/м3", 560, 83)}));
  EXPECT_EQ(row(t, 120), (Row{text("ОКСИДОВ АЗОТА", 300, 120), text("278.2", 490, 120), text("380.5", 560, 120)}));
  EXPECT_EQ(row(t, 140), (Row{text("ОКСИДОВ СЕРЫ", 300, 140), text("514.7", 490, 140), text("704", 560, 140)}));
  EXPECT_EQ(row(t, 160), (Row{text("ЗОЛОВЫХ ЧАСТИЦ", 300, 160), text("223.1", 490, 160), text("305.1", 560, 160)}));
  // Carbon monoxide is shown with two digits, so 22.5429416 becomes 23 where four digits would
  // give 22.54.
  EXPECT_EQ(row(t, 180), (Row{text("ОКСИДА УГЛЕРОДА", 300, 180), text("2.2", 490, 180), text("23", 560, 180)}));
  EXPECT_EQ(row(t, 200), (Row{text("ПЕНТАОКСИДА ВАНАДИЯ", 300, 200), text("0", 490, 200), text("0", 560, 200)}));
  EXPECT_EQ(row(t, 230), (Row{text("ПРИМЕЧАНИЕ:", 300, 230, 4), text("Расчет выпонен по методике ВТИ", 375, 230)}));
  EXPECT_EQ(row(t, 260),
            (Row{text("КОНЦЕНТРАЦИЯ, C [мг/м3]", 300, 260), text("РЕЗУЛЬТАТ", 480, 260), text(" ПДК", 560, 260)}));
  EXPECT_EQ(row(t, 290), (Row{text("ОКСИДОВ АЗОТА", 300, 290), text("0.02322", 490, 290), text("0.085", 560, 290)}));
  EXPECT_EQ(row(t, 310), (Row{text("ОКСИДОВ СЕРЫ", 300, 310), text("0.04297", 490, 310), text("0.5", 565, 310)}));
  // Three digits here: 0.0186271612 gives 0.0186, while the four digits of the rows above would
  // give 0.01863.
  EXPECT_EQ(row(t, 330), (Row{text("ЗОЛОВЫХ ЧАСТИЦ", 300, 330), text("0.0186", 490, 330), text("0.5", 565, 330)}));
  EXPECT_EQ(row(t, 350), (Row{text("ОКСИДА УГЛЕРОДА", 300, 350), text("0.0001873", 490, 350), text("1.0", 565, 350)}));
  EXPECT_EQ(row(t, 370),
            (Row{text("ПРИМЕЧАНИЕ:", 300, 370, 4), text("Представленная диаграмма характеризу-", 375, 370)}));
  EXPECT_EQ(row(t, 385), (Row{text("ет относительную токсичность расчитанных выбросов,", 300, 385)}));
  EXPECT_EQ(row(t, 400), (Row{text("выраженную, как сумму отношений Ci/ПДКi = 100%", 300, 400)}));
  // The Latin letters in the texts the system has always shown.
  EXPECT_EQ(row(t, 83)[1].text, std::string("\xA3/c"));
  // The C must be the one-byte Latin letter; the Cyrillic letter of the same shape has another
  // CP866 code, and the search would not find it.
  EXPECT_NE(row(t, 260)[0].text.find(", C ["), std::string::npos);
}

TEST(ResultsLayout, RichterWorkedExample) {
  const std::vector<PlacedString> t = results_texts(results_of(richter_example()));
  EXPECT_EQ(row(t, 120)[1], text("1023", 490, 120));
  EXPECT_EQ(row(t, 120)[2], text("1400", 560, 120));
  EXPECT_EQ(row(t, 230)[1], text("Расчет выпонен по методике Рихтера Л.А.", 375, 230));
  EXPECT_EQ(row(t, 290)[1], text("0.08543", 490, 290, 4));  // above 0.085: red
  EXPECT_EQ(row(t, 310)[1].colour, 3);
}

TEST(ResultsLayout, WorkedExampleGroundLevelAndShares) {
  const GroundLevel gl = results_of(vti_example()).ground;
  // These are exact float comparisons, so even a reordered sum or a change of intermediate
  // precision in the calculation can fail them.
  EXPECT_EQ(gl.g, 8.34934472e-05f);
  EXPECT_EQ(gl.Cno2, 0.0232244898f);
  EXPECT_EQ(gl.Cso2, 0.0429712906f);
  EXPECT_EQ(gl.C3, 0.0186271612f);
  EXPECT_EQ(gl.Cco, 0.000187277692f);
  // Not zero although the vanadium emission is shown as 0, which is why the last share below is
  // 0.0126 and not 0.
  EXPECT_EQ(gl.Cv2o5, 1e-7f);
  EXPECT_EQ(gl.summa, 0.396663457f);
  // Shares in percent of the summed ratios to the limits: 0.0232244898 / 0.085 is about 0.27323,
  // and divided by 0.396663457 that gives 68.88.
  EXPECT_EQ(gl.Ci, (std::array<float, 5>{68.8818893f, 21.6663723f, 9.391922f, 0.0472132452f, 0.0126051437f}));
  EXPECT_EQ(gl.ff, 3);
  EXPECT_EQ(gl.Cno2V, 380.461276f);
  EXPECT_EQ(gl.CcoV, 22.5429416f);
}

TEST(ToxicitySectors, ExactlyTheSharesAboveOnePercentInTheirOwnColours) {
  struct Case {
    std::array<float, 5> Ci;
    std::vector<float> shares;
    std::vector<std::int16_t> colours;
  };
  // Kept shares are packed to the front, but each colour is the share's original index plus one:
  // 4.99 at index 3 moves to second place and still has colour 4.
  const Case cases[] = {
      {{68.88f, 21.67f, 9.39f, 0.047f, 0.0126f}, {68.88f, 21.67f, 9.39f}, {1, 2, 3}},
      // no sulphur, no ash: the carbon-monoxide share keeps its own colour
      {{95.0f, 0.0f, 0.0f, 4.99f, 0.01f}, {95.0f, 4.99f}, {1, 4}},
      {{99.0f, 1.0f, 0.0f, 0.0f, 0.0f}, {99.0f}, {1}},  // exactly 1 % is not drawn
      {{0.001f, 50.0f, 0.0f, 49.0f, 0.999f}, {50.0f, 49.0f}, {2, 4}},
      {{20.0f, 20.0f, 20.0f, 20.0f, 20.0f}, {20.0f, 20.0f, 20.0f, 20.0f, 20.0f}, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    const ToxicitySectors s = toxicity_sectors(c.Ci);
    // The count must match before going on, since the ranges below are cut by s.n; entries past it
    // are not compared.
    ASSERT_EQ(s.n, static_cast<int>(c.shares.size()));
    EXPECT_EQ(std::vector<float>(s.shares.begin(), s.shares.begin() + s.n), c.shares);
    EXPECT_EQ(std::vector<std::int16_t>(s.colours.begin(), s.colours.begin() + s.n), c.colours);
  }
}

}  // namespace
}  // namespace km::test
