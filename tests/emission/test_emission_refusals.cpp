// Inputs without a result are turned back with the first field concerned
// and a one-line reason; whatever is accepted has finite, non-negative
// results throughout.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "core/emission/emission_fields.h"
#include "core/fields/field_limits.h"
#include "core/text/cp866.h"
#include "emission_examples.h"
#include "platform/painter.h"
#include "platform/surface.h"

namespace km::test {
namespace {

// One spoiled input. change is applied to a fresh copy of the VTI example, field is the number in
// the matching row of the field table, and what only labels failure messages.
struct Refusal {
  const char* what;
  std::function<void(EmissionInputs&)> change;
  int field;
};

// The base example uses method 1, so the Richter rows set metod = 2 first. Two rows fix which
// field is named when a + dat/2 falls below 1: with a = 0.96 and dat = 0.04 the sum is 0.98 and
// field 32 is expected; with a = 1 and dat = -0.1 it is 0.95, yet the negative dat itself, field
// 35, has to be reported.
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
    {"VTI, in-leakage and excess air below 1", [](EmissionInputs& in) { in.a = 0.96f, in.dat = 0.04f; }, 32},
    {"negative in-leakage", [](EmissionInputs& in) { in.a = 1.0f, in.dat = -0.1f; }, 35},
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

// Two of the warning window's three lines: room for the wrapping at blanks.
constexpr int kWarningLines = 2 * 325;

// The painter draws nothing here. It only measures each reason in the small font, so the font must
// be set before the loop.
TEST(EmissionRefusals, FirstFieldConcernedAndItsReason) {
  Surface surface;
  Painter g(surface);
  g.settextstyle(kSmallText);
  for (const Refusal& r : kRefusals) {
    // Starting again from the example keeps one row's change from reaching the next.
    EmissionInputs in = vti_example();
    r.change(in);
    const EmissionOutcome o = calculate_emission(in);
    EXPECT_FALSE(o.results) << r.what;
    // Fatal, because the following checks dereference the looked-up field.
    ASSERT_NE(emission_field(o.problem.key), nullptr) << r.what;
    EXPECT_EQ(emission_field(o.problem.key)->number, r.field) << r.what;
    const std::string reason = o.problem.reason;
    // Named by the label the form shows, never by a number it does not.
    EXPECT_EQ(reason.rfind(field_label(*emission_field(o.problem.key)) + ": ", 0), 0u) << r.what << ": " << reason;
    // "поле" is Russian for "field": the reason must not fall back on that word.
    EXPECT_EQ(reason.find("поле"), std::string::npos) << r.what << ": " << reason;
    // The width is measured on the CP866 bytes, one per character; in UTF-8 each Cyrillic letter
    // would count as two.
    EXPECT_LE(g.textwidth(to_cp866(o.problem.reason)), kWarningLines) << r.what << ": " << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << r.what;
  }
}

// Exact texts, one for each way of stating a limit: a formula, a closed range, a strict lower
// bound, a half-open range and lists of codes.
TEST(EmissionRefusals, TheChosenWording) {
  EmissionInputs in = vti_example();
  in.a = 0.5f;
  EXPECT_EQ(calculate_emission(in).problem.reason, "ИЗБЫТКА ВОЗДУХА В ТОПКЕ: a + dat/2 МЕНЬШЕ 1");
  in = vti_example();
  // Both ends belong to this range, hence "ОТ 0 ДО 100".
  in.Sp = 150;
  EXPECT_EQ(calculate_emission(in).problem.reason, "СОДЕРЖАНИЕ СЕРЫ, %: 150, А ДОЛЖНО БЫТЬ ОТ 0 ДО 100");
  in = vti_example();
  // The substitute is greater than 0, so a plain comparison with 0 would let it through. It must
  // be refused as zero and also printed as 0, not as 1e-10.
  in.Bp = 1.0e-10f;  // a typed 0
  EXPECT_EQ(calculate_emission(in).problem.reason, "РАСХОД ТОПЛИВА, кг/с: 0, А ДОЛЖНО БЫТЬ БОЛЬШЕ 0");
  in = vti_example();
  // The upper end is excluded here: 100 itself is refused, and the text says "МЕНЬШЕ 100". The
  // method is still VTI, so this limit is not Richter's alone.
  in.q4 = 100;
  EXPECT_EQ(calculate_emission(in).problem.reason,
            "ПОТЕРЯ С МЕХ. НЕДОЖОГОМ, %: 100, А ДОЛЖНО БЫТЬ НЕ МЕНЬШЕ 0 И МЕНЬШЕ 100");
  // A code outside the field row's accepted codes: its label and those codes.
  in = vti_example();
  in.topl = 0;
  EXPECT_EQ(calculate_emission(in).problem.reason, "ВИД ТОПЛИВА: ТОЛЬКО 1, 2 ИЛИ 3");
  in = vti_example();
  // Four codes in a row are written as a span, "1 - 4", while two or three are listed singly.
  in.tip_zlul = 5;
  EXPECT_EQ(calculate_emission(in).problem.reason, "ТИП ЗОЛОУЛОВИТЕЛЕЙ: ТОЛЬКО 1 - 4");
  in = vti_example();
  in.wid_t = -1;
  EXPECT_EQ(calculate_emission(in).problem.reason, "ТИП ШЛАКОУДАЛЕНИЯ: ТОЛЬКО 1 ИЛИ 2");
}

// The accepted side of two limits whose refused side stands in kRefusals.
TEST(EmissionRefusals, BoundaryValuesStillHaveResults) {
  EmissionInputs exact_one = vti_example();
  exact_one.a = 1.0f, exact_one.dat = 0;  // a + dat/2 = 1: no thermal term, a result all the same
  const EmissionOutcome o = calculate_emission(exact_one);
  ASSERT_TRUE(o.results);
  EXPECT_EQ(o.results->vti.Kno2b, 0.0f);

  EmissionInputs below_forty = richter_example();
  // Just under the 40 % that the Richter method refuses.
  below_forty.Vtr = 39.9f;
  EXPECT_TRUE(calculate_emission(below_forty).results);
}

// The isfinite test is needed beside x < 0, since a NaN compares false with everything and would
// otherwise pass.
bool all_finite_non_negative(const EmissionResults& r) {
  const float v[] = {r.Mno2,         r.Cno2,        r.Mso2,          r.Cso2,         r.M3,           r.C3,
                     r.Mv2o5,        r.Cv2o5,       r.Cco,           r.Mco,          r.ground.Cno2V, r.ground.Cso2V,
                     r.ground.C3V,   r.ground.CcoV, r.ground.Cv2o5V, r.ground.g,     r.ground.Cno2,  r.ground.Cso2,
                     r.ground.C3,    r.ground.Cco,  r.ground.summa,  r.ground.Ci[0], r.ground.Ci[1], r.ground.Ci[2],
                     r.ground.Ci[3], r.ground.Ci[4]};
  for (float x : v)
    if (!std::isfinite(x) || x < 0) return false;
  return r.ground.ff >= 1;
}

// Whatever the editors can deliver (up to five characters, the editors'
// substitute 1e-10 for 0), even implausible mixtures: a result with
// finite, non-negative values, or a refusal with a reason.
TEST(EmissionRefusals, NoInputGivesANonFiniteOrNegativeResult) {
  // 39.99 and 40 lie on either side of the tertiary air limit; -5 stands for the negative values.
  const float typed[] = {1e-10f, 0.0001f, 0.01f, 0.5f, 1.0f, 1.4f, 2, 10, 39.99f, 40, 99.9f, 999.9f, 9999, 99999, -5};
  // A fixed seed, reduced with % instead of a library distribution, repeats the same mixtures on
  // every run, so a reported trial number can be reproduced.
  std::mt19937 random(12345);
  // Mostly values within the field's limits, so that many mixtures get as
  // far as the methods; now and then any value.
  auto pick_for = [&](const char* key) {
    const Limits& limits = emission_field(key)->limits;
    // The loop ends even for a field whose limits fit none of the values, because one draw in ten
    // is taken unchecked.
    for (;;) {
      const float v = typed[random() % std::size(typed)];
      // The limits are asked about 0 when the substitute is drawn, but the substitute itself is
      // returned, as an editor would deliver it.
      if (random() % 10 == 0 || limits.contains(v == 1e-10f ? 0.0 : v)) return v;
    }
  };
  // Codes run from 1 to most: code(3) gives 1, 2 or 3.
  auto code = [&](int most) { return static_cast<std::int16_t>(random() % most + 1); };
  int accepted = 0;
  for (int trial = 0; trial < 50000; ++trial) {
    EmissionInputs in;
    // Codes stay in their ranges, so refusals come from the numeric fields and their combinations.
    in.topl = code(3), in.wid_t = code(2), in.tip_gor = code(9), in.tip_zlul = code(4), in.prom = code(2);
    in.nk = code(99), in.metod = code(2);
    in.Tag = pick_for("Tag"), in.Bp = pick_for("Bp"), in.Qpn = pick_for("Qpn"), in.Vg = pick_for("Vg");
    in.Np = pick_for("Np"), in.Sp = pick_for("Sp"), in.Ap = pick_for("Ap");
    in.ag = pick_for("ag"), in.a = pick_for("a"), in.a1 = pick_for("a1"), in.Vtr = pick_for("Vtr");
    in.dat = pick_for("dat"), in.r = pick_for("r"), in.dW = pick_for("dW");
    in.Dn = pick_for("Dn"), in.Df = pick_for("Df"), in.nso21 = pick_for("nso21"), in.q3 = pick_for("q3");
    in.q4 = pick_for("q4");
    const EmissionOutcome o = calculate_emission(in);
    if (o.results) {
      ++accepted;
      const EmissionResults& r = *o.results;
      // Stops at the first bad mixture and prints the main results, enough to see which one went
      // wrong.
      ASSERT_TRUE(all_finite_non_negative(r))
          << "trial " << trial << " M " << r.Mno2 << " " << r.Mso2 << " " << r.M3 << " " << r.Mco << " " << r.Mv2o5
          << " g " << r.ground.g << " Ci " << r.ground.Ci[0] << " " << r.ground.Ci[3] << " Cco " << r.Cco << " C3 "
          << r.C3;
    } else {
      ASSERT_NE(emission_field(o.problem.key), nullptr) << "trial " << trial;
      ASSERT_FALSE(o.problem.reason.empty()) << "trial " << trial;
    }
  }
  // Without this the test would also pass if nearly everything were refused. The floor is 1000 of
  // 50000 trials, or 2 %.
  EXPECT_GT(accepted, 1000);
}

}  // namespace
}  // namespace km::test
