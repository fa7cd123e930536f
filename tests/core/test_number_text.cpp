// The number formatter gives printf's digits: fixed decimals with a width,
// whole numbers, and significant digits.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core/text/number_text.h"

namespace km {
namespace {

std::string printed(const char* format, double value) {
  // Room for the longest finite double as well: 309 digits, a sign, a point and six decimals come
  // to 317 characters.
  char text[512];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Precision comes before width here, the reverse of printf's order: fixed(v, 2, 5) is the
// counterpart of "%5.2f".
std::string fixed(double value, int precision, int width) {
  std::string text;
  append_fixed(text, value, precision, width);
  return text;
}

TEST(NumberText, FixedEdgeCasesAsPrintf) {
  // Exact ties round to even; negative values that round to zero keep the sign;
  // values beyond the exact path (huge, tiny, not a number) still match.
  const double values[] = {0.0,    -0.0,   0.5,      1.5,     2.5,      -2.5,      0.125,  0.375, 0.0005,
                           0.0015, 9.995,  99.995,   -0.004,  1e-5,     1e19,      1.9e19, 3e38,  -3e38,
                           1e-300, 5e-324, 3082.79f, 278.15f, INFINITY, -INFINITY, NAN};
  // With no decimals both 1.5 and 2.5 give "2", and with two decimals 0.125 gives "0.12" and 0.375
  // gives "0.38".
  for (double v : values)
    for (int precision : {0, 1, 2, 3, 6})
      for (int width : {0, 1, 5, 12}) {
        // Width 0 produces "%0.2f", where printf reads the 0 as a flag without a width, so nothing
        // is padded.
        const std::string format =
            std::string("%").append(std::to_string(width)).append(".").append(std::to_string(precision)).append("f");
        EXPECT_EQ(fixed(v, precision, width), printed(format.c_str(), v)) << format << " of " << v;
      }
}

TEST(NumberText, FixedAndSignificantMatchPrintfOnRandomFloats) {
  // The seed is fixed, so a failure repeats on the next run.
  std::mt19937 random(866);
  for (int k = 0; k < 200000; ++k) {
    float f;
    const std::uint32_t bits = random();
    // Raw bits reach the whole range of floats, including infinities, NaN and subnormals. They are
    // copied because reading an integer through a float pointer is undefined behaviour.
    std::memcpy(&f, &bits, sizeof f);
    // Such bits rarely give everyday sizes, so every second value is replaced by one in
    // thousandths from -500 to just under 1500.
    if (k % 2 == 0) f = static_cast<float>(random() % 2000000) / 1000.0f - 500.0f;
    const double v = f;
    ASSERT_EQ(fixed(v, 2, 5), printed("%5.2f", v)) << v;
    ASSERT_EQ(fixed(v, 3, 1), printed("%1.3f", v)) << v;
    ASSERT_EQ(significant(v, 5), printed("%.5g", v)) << v;
  }
}

TEST(NumberText, WholeAndSignificantCases) {
  std::string whole;
  append_whole(whole, -32768);
  append_whole(whole, 0);
  append_whole(whole, 99);
  EXPECT_EQ(whole, "-32768099");
  EXPECT_EQ(significant(3082.79f, 5), "3082.8");
  // The exponent appears as with %g, once the whole part has more digits than were asked for.
  EXPECT_EQ(significant(123456.0f, 5), "1.2346e+05");
  EXPECT_EQ(significant(0.00001234f, 4), "1.234e-05");
  EXPECT_EQ(significant(1e-10f, 5), "1e-10");
  EXPECT_EQ(significant(0.0, 6), "0");
}

// The roundings for people, at and around each rounding's edges.
TEST(NumberText, RoundedForPeople) {
  // Directions are rounded first and then brought into 0 to 359, so 359.5 becomes 360 and then 0.
  // A negative value that rounds to zero loses its sign here, unlike in the fixed format above,
  // and NaN or infinity prints as zero.
  const struct {
    double value;
    Rounded what;
    const char* text;
  } cases[] = {
      {0.0123456, Rounded::Concentration, "0.01235"},
      {1234.56, Rounded::Concentration, "1235"},
      {0.00001234, Rounded::Concentration, "1.234e-05"},
      {-0.0, Rounded::Concentration, "0"},
      {1.0005, Rounded::Share, "1.000"},
      {1.0006, Rounded::Share, "1.001"},
      {0.0004, Rounded::Share, "0.000"},
      {-0.0004, Rounded::Share, "0.000"},
      {-0.0006, Rounded::Share, "-0.001"},
      {359.4, Rounded::Direction, "359"},
      {359.5, Rounded::Direction, "0"},
      {-0.4, Rounded::Direction, "0"},
      {-90, Rounded::Direction, "270"},
      {720.2, Rounded::Direction, "0"},
      {2.25, Rounded::Speed, "2.2"},
      {2.26, Rounded::Speed, "2.3"},
      {0.5, Rounded::Speed, "0.5"},
      {-1500, Rounded::Coordinate, "-1500"},
      {430.555556, Rounded::Coordinate, "430.5556"},
      {std::nan(""), Rounded::Share, "0.000"},
      {HUGE_VAL, Rounded::Concentration, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rounded(c.value, c.what), c.text) << c.value;
    // The text starts non-empty to show that appending keeps what is already there.
    std::string appended = "x";
    append_rounded(appended, c.value, c.what);
    EXPECT_EQ(appended, std::string("x") + c.text);
  }
}

// Shortened: the decimals' last zeros and a bare point dropped, nothing else.
TEST(NumberText, RoundedShortDropsTheLastZeros) {
  // Zeros of the whole part stay, so 100 does not shrink to 1, and an exponent such as 1e-05 is
  // left untouched.
  const struct {
    double value;
    Rounded what;
    const char* text;
  } cases[] = {
      {1.0704, Rounded::Share, "1.07"},    {1.0005, Rounded::Share, "1"},
      {-0.0004, Rounded::Share, "0"},      {10.25, Rounded::Share, "10.25"},
      {100, Rounded::Share, "100"},        {2.04, Rounded::Speed, "2"},
      {0.55, Rounded::Speed, "0.6"},       {1500, Rounded::Coordinate, "1500"},
      {std::nan(""), Rounded::Share, "0"}, {0.00001, Rounded::Concentration, "1e-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(rounded_short(c.value, c.what), c.text) << c.value;
}

}  // namespace
}  // namespace km
