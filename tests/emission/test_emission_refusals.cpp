// Inputs without a result are turned back with the first field concerned
// and a one-line reason; whatever is accepted has finite, non-negative
// results throughout.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "core/emission/emission_fields.h"
#include "emission_examples.h"
#include "core/text/cp866.h"
#include "platform/painter.h"
#include "platform/surface.h"

namespace km::test {
namespace {

struct Refusal {
  const char* what;
  std::function<void(EmissionInputs&)> change;
  int field;
};

const Refusal kRefusals[] = {
    {"fuel code 5", [](EmissionInputs& in) { in.topl = 5; }, 1},
    {"slag code 3", [](EmissionInputs& in) { in.wid_t = 3; }, 2},
    {"collector code 9", [](EmissionInputs& in) { in.tip_zlul = 9; }, 4},
    {"reheat code 3", [](EmissionInputs& in) { in.prom = 3; }, 5},
    {"no boiler", [](EmissionInputs& in) { in.nk = 0; }, 6},
    {"VTI, zero temperature", [](EmissionInputs& in) { in.Tag = 0; }, 21},
    {"no fuel", [](EmissionInputs& in) { in.Bp = 0; }, 22},
    {"no heating value", [](EmissionInputs& in) { in.Qpn = 0; }, 23},
    {"no flue gas", [](EmissionInputs& in) { in.Vg = 0; }, 24},
    {"VTI, a + dat/2 below 1", [](EmissionInputs& in) { in.a = 0.9f; }, 32},
    {"VTI, in-leakage pulls a + dat/2 below 1", [](EmissionInputs& in) { in.a = 1.0f, in.dat = -0.1f; }, 32},
    {"VTI, negative recirculation", [](EmissionInputs& in) { in.r = -1; }, 36},
    {"VTI, negative nitrogen", [](EmissionInputs& in) { in.Np = -0.6f, in.a = 1.0f; }, 25},
    {"VTI, slow burner air", [](EmissionInputs& in) { in.tip_gor = 2, in.dW = 0.5f, in.a = 1.0f; }, 37},
    {"Richter, tertiary air 40 %", [](EmissionInputs& in) { in.metod = 2, in.Vtr = 40; }, 34},
    {"Richter, tertiary air 55 %", [](EmissionInputs& in) { in.metod = 2, in.Vtr = 55; }, 34},
    {"Richter, no nominal load", [](EmissionInputs& in) { in.metod = 2, in.Dn = 0; }, 41},
    {"Richter, no actual load", [](EmissionInputs& in) { in.metod = 2, in.Df = 0; }, 42},
    {"Richter, recirculation over 1/e1", [](EmissionInputs& in) { in.metod = 2, in.r = 60; }, 36},
    {"Richter, total underburning", [](EmissionInputs& in) { in.metod = 2, in.q4 = 100; }, 45},
    {"sulphur captured beyond all", [](EmissionInputs& in) { in.nso21 = 1.5f; }, 43},
    {"negative ash", [](EmissionInputs& in) { in.Ap = -20; }, 27},
    {"negative chemical underburning", [](EmissionInputs& in) { in.q3 = -1; }, 44},
};

TEST(EmissionRefusals, FirstFieldConcernedAndItsReason) {
  Surface surface;
  Painter g(surface);
  g.settextstyle(kSmallText);
  for (const Refusal& r : kRefusals) {
    EmissionInputs in = vti_example();
    r.change(in);
    const EmissionOutcome o = calculate_emission(in);
    EXPECT_FALSE(o.results) << r.what;
    ASSERT_NE(emission_field(o.problem.key), nullptr) << r.what;
    EXPECT_EQ(emission_field(o.problem.key)->number, r.field) << r.what;
    const std::string reason = o.problem.reason;
    EXPECT_NE(reason.find("поле " + std::to_string(r.field)), std::string::npos) << r.what << ": " << reason;
    EXPECT_LE(g.textwidth(to_cp866(o.problem.reason)), 430) << r.what << ": " << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << r.what;
  }
}

TEST(EmissionRefusals, TheChosenWording) {
  EmissionInputs in = vti_example();
  in.a = 0.5f;
  EXPECT_EQ(calculate_emission(in).problem.reason, "a + dat/2 < 1: ИЗБЫТОК ВОЗДУХА В ТОПКЕ (поле 32) МАЛ");
}

TEST(EmissionRefusals, BoundaryValuesStillHaveResults) {
  EmissionInputs exact_one = vti_example();
  exact_one.a = 1.0f, exact_one.dat = 0;  // a + dat/2 = 1: no thermal term, a result all the same
  const EmissionOutcome o = calculate_emission(exact_one);
  ASSERT_TRUE(o.results);
  EXPECT_EQ(o.results->vti.Kno2b, 0.0f);

  EmissionInputs below_forty = richter_example();
  below_forty.Vtr = 39.9f;
  EXPECT_TRUE(calculate_emission(below_forty).results);
}

bool all_finite_non_negative(const EmissionResults& r) {
  const float v[] = {r.Mno2, r.Cno2, r.Mso2, r.Cso2, r.M3, r.C3, r.Mv2o5, r.Cv2o5, r.Cco, r.Mco,
                     r.ground.Cno2V, r.ground.Cso2V, r.ground.C3V, r.ground.CcoV, r.ground.Cv2o5V,
                     r.ground.g, r.ground.Cno2, r.ground.Cso2, r.ground.C3, r.ground.Cco, r.ground.summa,
                     r.ground.Ci[0], r.ground.Ci[1], r.ground.Ci[2], r.ground.Ci[3], r.ground.Ci[4]};
  for (float x : v)
    if (!std::isfinite(x) || x < 0) return false;
  return r.ground.ff >= 1;
}

// Whatever the editors can deliver (up to five characters, the editors'
// substitute 1e-10 for 0), even implausible mixtures: a result with
// finite, non-negative values, or a refusal with a reason.
TEST(EmissionRefusals, NoInputGivesANonFiniteOrNegativeResult) {
  const float typed[] = {1e-10f, 0.0001f, 0.01f, 0.5f, 1.0f, 1.4f, 2, 10, 39.99f, 40, 99.9f, 999.9f, 9999, 99999, -5};
  std::mt19937 random(12345);
  auto pick = [&] { return typed[random() % std::size(typed)]; };
  auto code = [&](int most) { return static_cast<std::int16_t>(random() % most + 1); };
  int accepted = 0;
  for (int trial = 0; trial < 50000; ++trial) {
    EmissionInputs in;
    in.topl = code(3), in.wid_t = code(2), in.tip_gor = code(9), in.tip_zlul = code(4), in.prom = code(2);
    in.nk = code(99), in.metod = code(2);
    in.Tag = pick(), in.Bp = pick(), in.Qpn = pick(), in.Vg = pick(), in.Np = pick(), in.Sp = pick(), in.Ap = pick();
    in.ag = pick(), in.a = pick(), in.a1 = pick(), in.Vtr = pick(), in.dat = pick(), in.r = pick(), in.dW = pick();
    in.Dn = pick(), in.Df = pick(), in.nso21 = pick(), in.q3 = pick(), in.q4 = pick();
    const EmissionOutcome o = calculate_emission(in);
    if (o.results) {
      ++accepted;
      const EmissionResults& r = *o.results;
      ASSERT_TRUE(all_finite_non_negative(r))
          << "trial " << trial << " M " << r.Mno2 << " " << r.Mso2 << " " << r.M3 << " " << r.Mco << " "
          << r.Mv2o5 << " g " << r.ground.g << " Ci " << r.ground.Ci[0] << " " << r.ground.Ci[3] << " Cco "
          << r.Cco << " C3 " << r.C3;
    } else {
      ASSERT_NE(emission_field(o.problem.key), nullptr) << "trial " << trial;
      ASSERT_FALSE(o.problem.reason.empty()) << "trial " << trial;
    }
  }
  EXPECT_GT(accepted, 1000);
}

}  // namespace
}  // namespace km::test
