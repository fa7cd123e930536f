// The site model's formulas, each branch at and on each side of its
// thresholds. The expected values were computed by hand from the formulas
// (independently of this code); the joins are checked where the methods are
// continuous, and ОНД-86's known jump of s1 at ξ = 8.
#include <gtest/gtest.h>

#include <cmath>

#include "core/site/site_model.h"

namespace km::site {
namespace {

constexpr double kRel = 1e-9;

void expect_close(double actual, double expected, const char* what) {
  // The absolute part lets an expected value of 0 be checked, as in n(0), where the relative part
  // is zero.
  EXPECT_NEAR(actual, expected, std::abs(expected) * kRel + 1e-15) << what;
}

TEST(SiteModel, FAndMWithTheFeRule) {
  // With w0 = 10, D = 1, H = 50 and ΔT = 100: f = 1000·10²·1 / (50²·100) = 0.4.
  expect_close(f_parameter(10, 1, 50, 100), 0.4, "f");
  expect_close(m_coefficient(0.4, 10), 1.0165084064429526, "f below fe");
  // The second argument is fe. While f is below it, f itself goes into m = 1 / (0.67 + 0.1·√f +
  // 0.34·∛f); from fe up to 100 fe takes its place, so 50 and 99.9 give the same m as 8.
  expect_close(m_coefficient(5, 8), 0.6779667361706341, "f below fe: f itself");
  expect_close(m_coefficient(50, 8), 0.6124288594119833, "fe < f < 100: m at fe");
  expect_close(m_coefficient(99.9, 8), 0.6124288594119833, "just below 100");
  // At f = fe the two readings agree.
  expect_close(m_coefficient(8, 8), 0.6124288594119833, "f = fe");
}

TEST(SiteModel, HotOrCold) {
  // A hot source needs both f below 100 and an excess of at least 0.5 °C. Each of the next two
  // lines breaks just one of the conditions.
  EXPECT_TRUE(is_hot(99.9, 0.5));
  EXPECT_FALSE(is_hot(100, 50));
  EXPECT_FALSE(is_hot(10, 0.49));
  // A stack less than 0.5 °C warmer than the air, or colder, or with no flow, is cold.
  struct Case {
    double Tg, w0;
    bool hot;
  } cases[] = {{20.5, 5, true}, {20.49, 5, false}, {20, 5, false}, {-5, 5, false}, {150, 0, false}};
  // The air is at 20 °C, and 20.5 - 20 is exact in binary, so the first case sits on the threshold
  // itself. The last has ΔT = 130 and f = 0, which would pass both conditions of is_hot; it is
  // cold only because nothing flows.
  for (const Case& c : cases) {
    Source s{.name = "s", .x = 0, .y = 0, .H = 30, .D = 1, .w0 = c.w0, .Tg = c.Tg, .emissions = {}, .from_case = {}};
    const StackParameters p = stack_parameters(s, 20, Method::Mrr2017);
    EXPECT_EQ(p.hot, c.hot) << "Tg = " << c.Tg << ", w0 = " << c.w0;
    if (c.w0 == 0) {
      // The cold low-wind branch: cм = 0.9·A·M·F·η/H^(7/3), d = 5.7, uм = 0.5.
      EXPECT_NEAR(cm_value(p, 160, 1, 1, 1), 0.9 * 160 / std::pow(30, 7. / 3), 1e-15);
      EXPECT_EQ(p.d, 5.7);
      EXPECT_EQ(p.um, 0.5);
    }
  }
}

// Between 0.5 and 2, n = 0.532·v² - 2.13·v + 3.13. It does not quite meet its neighbours: at 2 it
// gives 0.998 against 1, at 0.5 it gives 2.198 against 4.4·0.5 = 2.2. The cases at the thresholds
// therefore show which branch owns them: 2 belongs to the upper one, 0.5 to the middle one.
TEST(SiteModel, NAtAndAroundItsThresholds) {
  struct Case {
    double v, n;
  } cases[] = {
      {3, 1},      {2, 1}, {1.999, 0.9980025320000006}, {1, 1.532}, {0.5, 2.198}, {0.4999, 4.4 * 0.4999},
      {0.25, 1.1}, {0, 0},
  };
  // The temporary string lives until the end of the full expression, so its c_str() stays valid
  // during the call.
  for (const Case& c : cases) expect_close(n_coefficient(c.v), c.n, ("v = " + std::to_string(c.v)).c_str());
}

TEST(SiteModel, DAndUmHotAndCold) {
  // f = 8 and fe = 27: the cube roots are 2 and 3.
  expect_close(d_hot(0.4, 8, 27), 2.48 * 1.84, "hot, vm below 0.5");
  // Up to and including 0.5 the cube root is that of fe: 1 + 0.28·3 = 1.84. Above 0.5 it is that
  // of f: 1 + 0.28·2 = 1.56. Swapping the last two arguments would show at once.
  expect_close(d_hot(0.5, 8, 27), 2.48 * 1.84, "hot, vm = 0.5");
  expect_close(d_hot(0.6, 8, 27), 4.95 * 0.6 * 1.56, "hot, vm above 0.5");
  expect_close(d_hot(2, 8, 27), 4.95 * 2 * 1.56, "hot, vm = 2");
  // Above 2 the growth goes with the square root: 7·√4 = 7·2. The cold branch does the same below,
  // 16·√4 = 32.
  expect_close(d_hot(4, 8, 27), 7 * 2 * 1.56, "hot, vm above 2");
  expect_close(d_cold(0.3), 5.7, "cold below 0.5");
  expect_close(d_cold(0.5), 5.7, "cold at 0.5");
  expect_close(d_cold(1), 11.4, "cold above 0.5");
  expect_close(d_cold(2), 22.8, "cold at 2");
  expect_close(d_cold(4), 32, "cold above 2");

  expect_close(um_hot(0.4, 8), 0.5, "hot below 0.5");
  expect_close(um_hot(0.5, 8), 0.5, "hot at 0.5");
  expect_close(um_hot(1.5, 8), 1.5, "hot above 0.5");
  expect_close(um_hot(2, 8), 2, "hot at 2");
  // 4·(1 + 0.12·√25) = 6.4. This factor sets in only above 2, so um jumps there and the case at
  // exactly 2 fixes the side. In the cold branch it jumps from 2 to 2.2·2 = 4.4.
  expect_close(um_hot(4, 25), 6.4, "hot above 2");
  expect_close(um_cold(0.3), 0.5, "cold below 0.5");
  expect_close(um_cold(0.5), 0.5, "cold at 0.5");
  expect_close(um_cold(1), 1, "cold above 0.5");
  expect_close(um_cold(2), 2, "cold at 2");
  expect_close(um_cold(3), 6.6, "cold above 2");
}

TEST(SiteModel, CmOfEachKindOfSource) {
  // The parameters are set by hand, past stack_parameters, so each branch of cm_value can be
  // reached by changing only hot, vm or vm_cold.
  StackParameters s;
  s.H = 50;
  s.D = 1;
  s.V1 = 10;
  s.dT = 100;
  s.m = 0.9;
  s.n = 1.2;
  s.hot = true;
  s.vm = 1;
  // 160·1·2·0.9·1.2 / (50²·∛(10·100)) = 345.6 / 25000 = 0.013824.
  expect_close(cm_value(s, 160, 1, 2, 1), 0.013824, "hot, vm at least 0.5");
  s.vm = 0.5;
  expect_close(cm_value(s, 160, 1, 2, 1), 0.013824, "hot, vm = 0.5");
  s.vm = 0.4;
  // Below 0.5 neither n nor the flow counts: 160·2·2.86·0.9 / 50^(7/3).
  expect_close(cm_value(s, 160, 1, 2, 1), 0.08943246009747566, "hot, vm below 0.5");
  s.hot = false;
  s.vm_cold = 0.5;
  // The cold formula uses D / (8·V1) = 0.0125 in place of m and the excess temperature:
  // 160·2·1.2·0.0125 / 50^(4/3).
  expect_close(cm_value(s, 160, 1, 2, 1), 0.02605840911931111, "cold, v'm = 0.5");
  s.vm_cold = 0.4;
  expect_close(cm_value(s, 160, 1, 2, 1), 0.031270090943173304, "cold, v'm below 0.5");
  // cм is proportional to A, M, F and η.
  expect_close(cm_value(s, 200, 2, 4, 3), 0.031270090943173304 * 200 / 160 * 2 * 2 * 3, "scaled");
  s.d = 10;
  // xm = (5 - F)/4·d·H: with d = 10 and H = 50, F = 1 gives the full 500 and F = 3 half of it.
  expect_close(xm_value(s, 1), 500, "xm, F = 1");
  expect_close(xm_value(s, 3), 250, "xm, F = 3");
}

TEST(SiteModel, AStackFromEndToEnd) {
  Source hot{.name = "1", .x = 0, .y = 0, .H = 45, .D = 1.4, .w0 = 9.5, .Tg = 140, .emissions = {}, .from_case = {}};
  // The expected values follow from ΔT = 140 - 24.6 = 115.4, and an error in an early one carries
  // into those after it, so the first failing line is the one to look at.
  const StackParameters s = stack_parameters(hot, 24.6, Method::Mrr2017);
  EXPECT_TRUE(s.hot);
  expect_close(s.V1, 14.624113802460487, "V1");
  expect_close(s.f, 0.5406851102980508, "f");
  expect_close(s.vm, 2.175709832067583, "vm");
  expect_close(s.fe, 45.377171919890245, "fe");
  expect_close(s.m, 0.9798936297871793, "m");
  // vm = 2.18 is above 2, where n is exactly 1.
  expect_close(s.n, 1, "n");
  expect_close(cm_value(s, 160, 1, 1.85, 1), 0.012030596534203087, "cm");
  expect_close(xm_value(s, 1), 570.6205562024072, "xm");
  expect_close(s.um, 2.3676891415773835, "um");

  // No excess temperature: cold, v'м = 0.13.
  Source cold{.name = "2", .x = 0, .y = 0, .H = 20, .D = 0.5, .w0 = 4, .Tg = 25, .emissions = {}, .from_case = {}};
  const StackParameters c = stack_parameters(cold, 25, Method::Ond86);
  EXPECT_FALSE(c.hot);
  // With ΔT = 0 the quotient for f would divide by zero, so f has to be set to 0 without computing
  // it.
  EXPECT_EQ(c.f, 0);
  expect_close(cm_value(c, 160, 1, 1, 1), 0.13262513395105385, "cold cm");
  // d is the constant 5.7 at this low speed, and 5.7·20 = 114.
  expect_close(xm_value(c, 1), 114, "cold xm");
  expect_close(c.um, 0.5, "cold um");

  // Both methods compute a stack lower than 2 m as one of 2 m, at and around 2 m.
  for (Method method : {Method::Mrr2017, Method::Ond86})
    for (auto [H, used] : {std::pair{1.0, 2.0}, {1.999, 2.0}, {2.0, 2.0}, {2.001, 2.001}}) {
      Source low = cold;
      low.H = H;
      const StackParameters p = stack_parameters(low, 25, method);
      // p.H is the height used in the formulas, not the one given. The floor matters for the
      // low-source rule: with H = 1 its weights would be 1.125 and -0.125, and at ξ = 0.5 the
      // result would be 1.125 - 0.125·0.6875 = 1.04, above the axis maximum.
      EXPECT_EQ(p.H, used) << "H = " << H;
      // Near the stack the low-source s1 never exceeds the axis maximum.
      for (double xi : {0.01, 0.5, 0.99}) EXPECT_LE(s1_factor(xi, 1, p.H, method), 1.0) << "H = " << H;
    }
}

TEST(SiteModel, RAndPAreContinuousAtOne) {
  // 0.67·0.5 + 1.67·0.5² - 1.34·0.5³ = 0.585; above 1 the other formula gives 3·2 / (2·2² - 2 + 2)
  // = 0.75.
  expect_close(r_factor(0.5), 0.585, "r below 1");
  expect_close(r_factor(1), 1, "r at 1");
  expect_close(r_factor(2), 0.75, "r above 1");
  EXPECT_NEAR(r_factor(1 - 1e-9), r_factor(1 + 1e-9), 1e-8);
  expect_close(p_factor(0.1), 3, "p low");
  expect_close(p_factor(0.25), 3, "p at 0.25");
  expect_close(p_factor(0.2501), 2.9991452188744594, "p above 0.25");
  // 8.43·(1 - 0.5)⁵ + 1 = 1.2634375; above 1 the factor is linear, 0.32·2 + 0.68 = 1.32.
  expect_close(p_factor(0.5), 1.2634375, "p middle");
  expect_close(p_factor(1), 1, "p at 1");
  expect_close(p_factor(2), 1.32, "p above 1");
  EXPECT_NEAR(p_factor(1 - 1e-9), p_factor(1 + 1e-9), 1e-8);
  EXPECT_NEAR(p_factor(0.25), p_factor(0.25 + 1e-9), 1e-3);  // 8.43·0.75⁵ + 1 = 3.0005
}

TEST(SiteModel, S1BranchesOfBothMethods) {
  struct Case {
    double xi, F;
    Method method;
    double s1;
    const char* what;
  } cases[] = {
      {0.5, 1, Method::Mrr2017, 0.6875, "near"},
      {1, 1, Method::Mrr2017, 1, "at 1"},
      {2, 1, Method::Mrr2017, 1.13 / 1.52, "middle"},
      {8, 1, Method::Mrr2017, 0.12124463519313303, "at 8"},
      {10, 1, Method::Mrr2017, 0.0809061488673139, "МРР far, light"},
      {10, 1.5, Method::Mrr2017, 0.0809061488673139, "МРР far, F = 1.5"},
      {10, 2, Method::Mrr2017, 0.059665871121718374, "МРР far, heavy"},
      {10, 1, Method::Ond86, 0.07936507936507936, "ОНД far, light"},
      {10, 2, Method::Ond86, 0.059171597633136085, "ОНД far, heavy"},
      {200, 1, Method::Mrr2017, 0.0006168738227636181, "МРР beyond 100, light"},
      {200, 2, Method::Mrr2017, 0.00016142172936628007, "МРР beyond 100, heavy"},
      {200, 1, Method::Ond86, 0.0014675667742882301, "ОНД beyond 100, light"},
      {200, 2, Method::Ond86, 0.00022340377999195747, "ОНД beyond 100, heavy"},
  };
  // H = 45 keeps the low-source rule out of these cases. The case F = 1.5 must equal the one for F
  // = 1, which puts the limit itself on the light side. Only МРР-2017 changes its formula at 100:
  // the light ОНД-86 value at 200 is still ξ / (3.58·ξ² - 35.2·ξ + 120).
  for (const Case& c : cases) expect_close(s1_factor(c.xi, c.F, 45, c.method), c.s1, c.what);
}

TEST(SiteModel, S1JoinsOfMrrAndTheJumpOfOnd) {
  constexpr double e = 1e-9;
  for (double F : {1.0, 2.0}) {
    EXPECT_NEAR(s1_factor(1 - e, F, 45, Method::Mrr2017), s1_factor(1 + e, F, 45, Method::Mrr2017), 1e-8);
    // The curves of МРР-2017 meet at ξ = 8 and 100 within their printed digits.
    EXPECT_NEAR(s1_factor(8 + e, F, 45, Method::Mrr2017) / s1_factor(8, F, 45, Method::Mrr2017), 1, 1e-4);
    // ξ = 100 still belongs to the curve before the join, so the two values come from different
    // formulas.
    const double below = s1_factor(100, F, 45, Method::Mrr2017), above = s1_factor(100 + e, F, 45, Method::Mrr2017);
    EXPECT_NEAR(above / below, 1, 2e-3) << "F = " << F;
  }
  // ОНД-86 for F ≤ 1.5: 0.12124 up to 8, 0.11848 just beyond.
  EXPECT_NEAR(s1_factor(8, 1, 45, Method::Ond86), 0.12124463519313303, 1e-12);
  // 8 / (3.58·64 - 35.2·8 + 120) = 8 / 67.52 = 0.11848. The jump belongs to the method and must
  // not be smoothed away.
  EXPECT_NEAR(s1_factor(8 + 1e-9, 1, 45, Method::Ond86), 0.11848341232227491, 1e-9);
}

TEST(SiteModel, LowSourceNearTheStack) {
  // 0.125·(10 - H) + 0.125·(H - 2)·s1 with H = 5 and s1 = 0.6875 gives 0.625 + 0.375·0.6875 =
  // 0.8828125.
  expect_close(s1_factor(0.5, 1, 5, Method::Mrr2017), 0.8828125, "H = 5 below ξ = 1");
  expect_close(s1_factor(1, 1, 5, Method::Mrr2017), 1, "H = 5 at ξ = 1");
  // At H = 10 the weights are 0 and 1, so the rule passes into the plain s1 without a step.
  expect_close(s1_factor(0.5, 1, 10, Method::Mrr2017), 0.6875, "H = 10 is not low");
  expect_close(s1_factor(0.5, 1, 9.99, Method::Ond86), 0.125 * 0.01 + 0.125 * 7.99 * 0.6875, "H just below 10");
  // The two weights add up to 1 for any H, so the rule also meets s1 = 1 at ξ = 1.
  EXPECT_NEAR(s1_factor(1 - 1e-9, 1, 5, Method::Mrr2017), 1, 1e-8);
}

TEST(SiteModel, S2AndTheSpeedItCounts) {
  expect_close(s2_factor(0), 1, "on the axis");
  // 1 / (1 + 0.5 + 0.128 + 0.017 + 0.00451)² = 1 / 1.64951².
  expect_close(s2_factor(0.1), 0.36752771499421166, "ty = 0.1");
  // ty = u·y²/x² = 3·10²/100² = 0.03, with the speed counted as 5 at most.
  expect_close(ty_value(3, 100, 10), 0.03, "u below 5");
  expect_close(ty_value(5, 100, 10), 0.05, "u at 5");
  expect_close(ty_value(7, 100, 10), 0.05, "u above 5 counts as 5");
}

}  // namespace
}  // namespace km::site
