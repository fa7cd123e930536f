// The dispersion model against its worked examples and its edge cases.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/dispersion/dispersion_model.h"
#include "core/text/cp866.h"
#include "dispersion_examples.h"
#include "platform/painter.h"

namespace km {
namespace {

using test::example_a;
using test::example_b;
using test::example_c;

// True when `actual` rounds to `expected` at four significant digits.
::testing::AssertionResult FourDigits(const char* what, const char*, double actual, double expected) {
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 3);
  if (std::fabs(actual - expected) <= 0.5 * unit * (1 + 1e-9)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " = " << actual << ", expected " << expected;
}

struct ExampleRow {
  const char* name;
  DispersionInputs in;
  // v f m vm n d1 xm um cm u1 r cmu p xmu
  std::vector<double> scalars;
  // x[0] cx[0] cxu[0] y[n1] cy[n1] cyu[n1]
  std::vector<double> profile_ends;
};

const std::vector<ExampleRow>& examples() {
  static const std::vector<ExampleRow> rows = {
      {"A",
       example_a(),
       {1776, 1.432, 0.8526, 7.769, 1, 25.67, 3083, 8.885, 0.01403, 0.7316, 0.8593, 0.01206, 1.012, 3119},
       {2083, 0.1258, 0.1081, 250, 0.09948, 0.08549}},
      {"B",
       example_b(),
       {1776, 110.4, 0.2983, 1.827, 1.033, 21.19, 1589, 1.827, 0.07723, 3.558, 0.4492, 0.03469, 1.819, 2890},
       {589.1, 0.3658, 0.1643, 200, 0.3569, 0.1603}},
      {"C",
       example_c(),
       {1776, 2844, 0.09242, 0.7871, 1.681, 19.35, 435.4, 0.7871, 0.1468, 0.2541, 0.2561, 0.03759, 2.946, 1283},
       {335.4, 1.409, 0.3608, 30, 1.456, 0.3729}},
  };
  return rows;
}

TEST(DispersionModel, WorkedExamplesToFourDigits) {
  const char* names[] = {"v", "f", "m", "vm", "n", "d1", "xm", "um", "cm", "u1", "r", "cmu", "p", "xmu"};
  for (const ExampleRow& row : examples()) {
    SCOPED_TRACE(row.name);
    DispersionOutcome out = calculate_dispersion(row.in);
    ASSERT_TRUE(out.results) << out.problem.key;
    const DispersionResults& r = *out.results;
    const float got[] = {r.v, r.f, r.m, r.vm, r.n, r.d1, r.xm, r.um, r.cm, r.u1, r.r, r.cmu, r.p, r.xmu};
    for (int k = 0; k < 14; ++k) EXPECT_PRED_FORMAT2(FourDigits, got[k], row.scalars[k]) << names[k];

    const int n1 = row.in.n1;
    ASSERT_EQ(r.x.size(), static_cast<size_t>(n1 + 1));
    for (const auto* profile : {&r.cx, &r.cxu, &r.y, &r.cy, &r.cyu}) EXPECT_EQ(profile->size(), r.x.size());
    const double ends[] = {r.x[0], r.cx[0], r.cxu[0], r.y[n1], r.cy[n1], r.cyu[n1]};
    for (int k = 0; k < 6; ++k) EXPECT_PRED_FORMAT2(FourDigits, ends[k], row.profile_ends[k]) << "profile end " << k;

    EXPECT_FLOAT_EQ(r.sm, row.in.Mno2 + row.in.Mso2);
    // The cross-wind profile starts on the plume axis with the maxima.
    EXPECT_EQ(r.y[0], 0.0f);
    EXPECT_EQ(r.cy[0], static_cast<float>(double(r.cm) * 10));
    EXPECT_EQ(r.cyu[0], static_cast<float>(double(r.cmu) * 10));
  }
}

// The exact single-precision values of example A, which the screen and the
// report print to the last digit.
TEST(DispersionModel, ExampleAExactValues) {
  const DispersionResults r = test::results_of(example_a());
  char text[64];
  const auto g = [&](float value, int digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    return std::string(text);
  };
  EXPECT_EQ(g(r.xmu, 5), "3119");
  EXPECT_EQ(g(r.xm, 5), "3082.8");
  EXPECT_EQ(g(r.cmu, 4), "0.01206");
  EXPECT_EQ(g(r.cm, 4), "0.01403");
  EXPECT_EQ(g(r.um, 5), "8.8847");
}

TEST(DispersionModel, AlongWindProfileIsCentredOnXm) {
  // n1 = 10: five steps of 200 m before xm, five after; the middle point is xm.
  const DispersionResults r = test::results_of(example_a());
  EXPECT_FLOAT_EQ(r.x[5], r.xm);
  EXPECT_FLOAT_EQ(r.cx[5], r.cm * 10);
  for (int i = 1; i <= 10; ++i) EXPECT_NEAR(r.x[i] - r.x[i - 1], 200.0, 0.01) << i;
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(r.y[i], 25.0f * i) << i;
}

TEST(DispersionModel, OddStepCountPutsOneMorePointAfterXm) {
  DispersionInputs in = example_a();
  in.n1 = 5;
  const DispersionResults r = test::results_of(in);
  ASSERT_EQ(r.x.size(), 6u);
  EXPECT_FLOAT_EQ(r.x[2], r.xm);  // two steps before, three after
  EXPECT_NEAR(r.x[0], r.xm - 400, 0.01);
  EXPECT_NEAR(r.x[5], r.xm + 600, 0.01);
}

TEST(DispersionModel, OneStepGivesTwoPoints) {
  DispersionInputs in = example_a();
  in.n1 = 1;
  const DispersionResults r = test::results_of(in);
  ASSERT_EQ(r.x.size(), 2u);
  ASSERT_EQ(r.y.size(), 2u);
  EXPECT_FLOAT_EQ(r.x[0], r.xm);  // 1 div 2 = 0 steps before xm
  EXPECT_NEAR(r.x[1], r.xm + 200, 0.01);
  EXPECT_EQ(r.y[1], 25.0f);
}

TEST(DispersionModel, ProfileStartIsClampedAtTheStack) {
  // 49 steps of 500 m before xm = 3083 m would start at -21417 m.
  DispersionInputs in = example_a();
  in.n1 = 99;
  in.hx = 500;
  const DispersionResults r = test::results_of(in);
  EXPECT_EQ(r.x[0], 0.0f);
  EXPECT_EQ(r.cx[0], 0.0f);  // s1 = 0 at t = 0
  EXPECT_EQ(r.x[1], 500.0f);
  // The far field past t = 8 stays positive and finite.
  EXPECT_GT(r.x[99] / r.xm, 8.0f);
  EXPECT_GT(r.cx[99], 0.0f);
}

TEST(DispersionModel, FarFieldFormTestsForFExactlyOne) {
  // 99 steps of 500 m from the stack: x[80] = 40000 m, t = 12.98 past the
  // near field. F below 2 leaves xm (and so t) as it is; only F = 1 exactly
  // takes the 3.58/35.2/120 form, any other F the 0.1/2.47/17.8 one.
  struct Case {
    float bf;
    double s1;
  };
  for (const Case& c : {Case{1.0f, 0.04878}, Case{1.01f, 0.03217}, Case{1.5f, 0.03217}}) {
    SCOPED_TRACE(c.bf);
    DispersionInputs in = example_a();
    in.n1 = 99, in.hx = 500, in.bf = c.bf;
    const DispersionResults r = test::results_of(in);
    ASSERT_EQ(r.x.size(), 100u);
    EXPECT_EQ(r.x[80], 40000.0f);
    EXPECT_PRED_FORMAT2(FourDigits, r.cx[80] / (10.0 * r.cm), c.s1);
    EXPECT_PRED_FORMAT2(FourDigits, r.cxu[80] / (10.0 * r.cmu), c.s1);
  }
}

TEST(DispersionModel, GivenWindEqualToDangerousWindGivesSameMaximum) {
  DispersionInputs in = example_b();
  const float um = test::results_of(in).um;
  in.u = um;
  const DispersionResults r = test::results_of(in);
  EXPECT_EQ(r.u1, 1.0f);
  EXPECT_EQ(r.r, 1.0f);
  EXPECT_EQ(r.p, 1.0f);
  EXPECT_EQ(r.cmu, r.cm);
  EXPECT_EQ(r.xmu, r.xm);
}

TEST(DispersionModel, CoefficientFBranches) {
  // F below 2 takes xm = d1 h; F = 2 already the (5 - F)/4 form.
  DispersionInputs in = example_a();
  in.bf = 1.5f;
  DispersionResults r = test::results_of(in);
  EXPECT_EQ(r.xm, static_cast<float>(double(r.d1) * double(in.h)));
  in.bf = 2;
  r = test::results_of(in);
  EXPECT_EQ(r.xm, static_cast<float>(double(r.d1) * double(in.h) * 3 / 4));
}

// Problems: the first form field concerned, and a reason to show.
TEST(DispersionModel, InputsWithoutResultAreRefused) {
  struct Case {
    const char* what;
    void (*change)(DispersionInputs&);
    std::string_view key;
  };
  const Case cases[] = {
      {"excess air below 1 with a large air volume", [](DispersionInputs& in) { in.alfa = 0.1f, in.vw0 = 9; }, "vw0"},
      {"a typed 0 of excess air", [](DispersionInputs& in) { in.alfa = 1e-10f, in.vw0 = 6.5f; }, "alfa"},
      {"a slightly negative volume", [](DispersionInputs& in) { in.alfa = 0.001f, in.vw0 = 6.5f; }, "vw0"},
      {"ambient air below absolute zero", [](DispersionInputs& in) { in.tuh = 10, in.dt = 290; }, "dt"},
      {"flue-gas temperature of absolute zero", [](DispersionInputs& in) { in.tuh = -273; }, "tuh"},
      {"F of 5", [](DispersionInputs& in) { in.bf = 5; }, "bf"},
      {"F above 5", [](DispersionInputs& in) { in.bf = 9.9f; }, "bf"},
      {"stack height 0", [](DispersionInputs& in) { in.h = 0; }, "h"},
      {"temperature difference 0", [](DispersionInputs& in) { in.dt = 0; }, "dt"},
      {"negative diameter", [](DispersionInputs& in) { in.d = -1; }, "d"},
      {"no steps", [](DispersionInputs& in) { in.n1 = 0; }, "n1"},
      {"too many steps", [](DispersionInputs& in) { in.n1 = 100; }, "n1"},
      {"a rate that is not a number", [](DispersionInputs& in) { in.Mso2 = std::nanf(""); }, "Mso2"},
      {"an infinite grid step", [](DispersionInputs& in) { in.hy = INFINITY; }, "hy"},
      {"first field wins: height 0 and F of 6", [](DispersionInputs& in) { in.h = 0, in.bf = 6; }, "h"},
      {"overflow of the concentration", [](DispersionInputs& in) { in.Mno2 = 3e38f, in.Mso2 = 3e38f; }, "h"},
  };
  Surface surface;
  Painter small_font(surface);
  small_font.settextstyle(kSmallText);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DispersionInputs in = example_a();
    c.change(in);
    const DispersionOutcome out = calculate_dispersion(in);
    EXPECT_FALSE(out.results);
    EXPECT_EQ(out.problem.key, c.key);
    EXPECT_FALSE(out.problem.reason.empty());
    EXPECT_LE(small_font.textwidth(to_cp866(out.problem.reason)), 2 * 325);  // two of the warning window's lines
  }
}

TEST(DispersionModel, ValidInputsCarryNoProblem) {
  for (const ExampleRow& row : examples()) {
    const DispersionOutcome out = calculate_dispersion(row.in);
    EXPECT_TRUE(out.results);
    EXPECT_TRUE(out.problem.reason.empty());
  }
}

}  // namespace
}  // namespace km
