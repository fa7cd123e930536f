// The two nitrogen-oxide methods and the shared steps, on the worked example
// (every stored quantity to the last bit) and on the branch edges.
#include <gtest/gtest.h>

#include <cmath>

#include "../emission/emission_examples.h"
#include "core/emission/emission_calc.h"

namespace km::test {
namespace {

// Exact: the stored quantities are 32-bit floats rounded once per step.
#define EXPECT_BITS(actual, expected) EXPECT_EQ((actual), (expected)) << #actual

TEST(VtiMethod, WorkedExampleIntermediates) {
  const EmissionOutcome o = calculate_emission(vti_example());
  ASSERT_TRUE(o.results);
  const VtiCoefficients& c = o.results->vti;
  // Tag11 is 0.78 of the example's Tag: 0.78 * 1600 = 1248. The literals carry up to nine
  // significant digits, enough to name one 32-bit float, so a change in the order of rounding
  // shows up here.
  EXPECT_BITS(c.Tag11, 1248.0f);
  EXPECT_BITS(c.ecm, 1.92f);
  EXPECT_BITS(c.eag, 0.5625f);
  EXPECT_BITS(c.en, 1.0f);
  EXPECT_BITS(c.aag11, 1.41999996f);
  EXPECT_BITS(c.ev, 0.581852973f);
  EXPECT_BITS(c.er, 0.949403584f);
  EXPECT_BITS(c.ea1, 0.999000013f);
  EXPECT_BITS(c.Nt, 0.000262743037f);
  EXPECT_BITS(c.Kno2t, 0.000109618188f);
  EXPECT_BITS(c.Kno2b, 8.49935144e-09f);
  // Kno2 is the sum of the two parts above: 0.000109618188 + 0.0000000085 gives 0.0001096267.
  EXPECT_BITS(c.Kno2, 0.000109626686f);
  EXPECT_NEAR(c.ev, 0.5819, 1e-4);
  EXPECT_NEAR(c.Kno2t, 1.0962e-4, 1e-8);
  EXPECT_NEAR(c.Kno2b, 8.499e-9, 1e-12);
}

TEST(VtiMethod, WorkedExampleEmissions) {
  const EmissionResults r = results_of(vti_example());
  EXPECT_BITS(r.Mno2, 278.159424f);
  // Cno2, Cso2 and C3 are their emissions divided by one common volume, about 731.11: 278.159 /
  // 0.38046, 514.667 / 0.70395 and 223.097 / 0.30515 all give it. Carbon monoxide does not follow
  // this ratio; its Mco is 0.995 of Cco.
  EXPECT_BITS(r.Cno2, 0.380461276f);
  EXPECT_BITS(r.nso211, 0.035f);
  EXPECT_BITS(r.Mso2, 514.666626f);
  EXPECT_BITS(r.Cso2, 0.703951418f);
  EXPECT_BITS(r.aun, 0.95f);
  EXPECT_BITS(r.n3y, 0.98f);
  EXPECT_BITS(r.M3, 223.097275f);
  EXPECT_BITS(r.C3, 0.305148274f);
  EXPECT_BITS(r.noc, 0.07f);
  // The example's sulphur content lies below the vanadium threshold, so all three vanadium
  // quantities stay at exactly zero.
  EXPECT_BITS(r.Gv2o5, 0.0f);
  EXPECT_BITS(r.Mv2o5, 0.0f);
  EXPECT_BITS(r.Cv2o5, 0.0f);
  EXPECT_BITS(r.R, 1.0f);
  EXPECT_BITS(r.Cco, 2.25429416f);
  EXPECT_BITS(r.Mco, 2.24302268f);
  // The rounded values the worked example quotes.
  EXPECT_NEAR(r.Mno2, 278.2, 0.05);
  EXPECT_NEAR(r.Mso2, 514.7, 0.05);
  EXPECT_NEAR(r.M3, 223.1, 0.05);
  EXPECT_NEAR(r.Mco, 2.243, 5e-4);
  EXPECT_NEAR(r.Cno2, 0.3805, 5e-5);
  EXPECT_NEAR(r.Cso2, 0.7040, 5e-5);
  EXPECT_NEAR(r.C3, 0.3051, 5e-5);
  EXPECT_NEAR(r.Cco, 2.254, 5e-4);
}

TEST(RichterMethod, WorkedExample) {
  const EmissionOutcome o = calculate_emission(richter_example());
  ASSERT_TRUE(o.results);
  const RichterCoefficients& c = o.results->richter;
  // K follows the large-boiler formula tested in LoadBranches: 12 * 666.6667 / (200 + 694.4445) =
  // 8.944.
  EXPECT_BITS(c.K, 8.94409847f);
  EXPECT_BITS(c.betta1, 0.460000008f);
  EXPECT_BITS(c.betta2, 1.0f);
  EXPECT_BITS(c.betta3, 1.0f);
  EXPECT_BITS(c.f, 0.975999951f);
  // e1 is the full-load constant 0.02 scaled by f: 0.02 * 0.976 = 0.01952.
  EXPECT_BITS(c.e1, 0.0195199978f);
  EXPECT_BITS(c.e2, 1.0f);
  EXPECT_BITS(o.results->Mno2, 1023.20898f);
  EXPECT_BITS(o.results->Cno2, 1.39952612f);
  EXPECT_NEAR(c.K, 8.944, 5e-4);
  EXPECT_NEAR(o.results->Mno2, 1023, 0.5);
  EXPECT_NEAR(o.results->Cno2, 1.400, 5e-4);
  // The shared steps do not depend on the method.
  const EmissionResults vti = results_of(vti_example());
  // Exact equality is right here, because the method code may change only the nitrogen-oxide part;
  // any difference means a method has leaked into the shared steps.
  EXPECT_EQ(o.results->Mso2, vti.Mso2);
  EXPECT_EQ(o.results->M3, vti.M3);
  EXPECT_EQ(o.results->Mco, vti.Mco);
}

// Every code from 2 to 9 must give the same result as the Richter example. The code itself is
// still returned unchanged, so a document can name the method that was chosen.
TEST(MethodDispatch, OnlyCodeOneIsVti) {
  for (int metod = 1; metod <= 9; ++metod) {
    EmissionInputs in = vti_example();
    in.metod = static_cast<std::int16_t>(metod);
    const EmissionResults r = results_of(in);
    EXPECT_EQ(r.metod, metod);
    if (metod == 1) {
      EXPECT_EQ(r.Mno2, 278.159424f);
    } else {
      EXPECT_EQ(r.Mno2, 1023.20898f) << "metod " << metod;
      // On the other branch the VTI coefficients are not calculated and keep their zero value.
      EXPECT_EQ(r.vti.Kno2, 0.0f);
    }
  }
}

// Tag giving the wanted Tag11 = 0.78 Tag once rounded to a float.
float tag_for(float Tag11) {
  // The division can land a float or so away from the wanted value, so the loops walk Tag one
  // float at a time, first up and then down, until 0.78 * Tag no longer misses on that side. Some
  // values of Tag11 may have no exact Tag, which is why the caller asserts Tag11 before it looks
  // at ev.
  float Tag = static_cast<float>(Tag11 / 0.78);
  while (static_cast<float>(0.78 * Tag) < Tag11) Tag = std::nextafter(Tag, 1e9f);
  while (static_cast<float>(0.78 * Tag) > Tag11) Tag = std::nextafter(Tag, 0.0f);
  return Tag;
}

TEST(VtiMethod, TemperatureFactorBranches) {
  EmissionInputs in = vti_example();
  struct Case {
    float Tag11;
    double ev, tolerance;
  };
  // Above 1100 the values fit 0.11 times the cube root of Tag11 - 1100: 0.5 above gives 0.0873, 1
  // above gives 0.11, and the worked example's 148 above gives 0.5819. The factor therefore drops
  // just past 1100 before it rises again, and 1100 itself must stay on the constant branch.
  const Case cases[] = {
      {1100.0f, 0.11f, 0},  // the constant branch, the single-precision 0.11
      {1000.0f, 0.11f, 0},
      {1100.5f, 0.087, 5e-4},  // just above, the root branch starts near 0
      {1101.0f, 0.11, 1e-7},
  };
  for (const Case& c : cases) {
    in.Tag = tag_for(c.Tag11);
    const VtiCoefficients v = vti_method(in);
    ASSERT_EQ(v.Tag11, c.Tag11);
    // A tolerance of 0 marks the constant branch, which is compared exactly after narrowing to a
    // float.
    if (c.tolerance == 0)
      EXPECT_EQ(v.ev, static_cast<float>(c.ev)) << c.Tag11;
    else
      EXPECT_NEAR(v.ev, c.ev, c.tolerance) << c.Tag11;
  }
}

TEST(VtiMethod, LiquidSlagAndDirectFlowBurners) {
  EmissionInputs in = vti_example();
  in.wid_t = 2;
  in.tip_gor = 2;
  const VtiCoefficients v = vti_method(in);
  // With both codes at 2 the results become 0.81 * 1600 = 1296 instead of 1248, 3.92 - 0.47 =
  // 3.45, and 0.65 squared = 0.4225. Each is computed in double and rounded once, as the exact
  // comparison requires.
  EXPECT_EQ(v.Tag11, static_cast<float>(0.81 * 1600.0f));
  EXPECT_EQ(v.ecm, static_cast<float>(0.98 * 4.0 - 0.47));
  EXPECT_EQ(v.eag, static_cast<float>((0.53 * 1.0 + 0.12) * (0.53 * 1.0 + 0.12)));
}

TEST(SharedSteps, VanadiumOnlyAboveTheSulphurThreshold) {
  EmissionInputs in = vti_example();
  // 95.4 * Sp - 31.6 crosses zero near Sp = 0.33124. At 0.3312 it would be about -0.0035, so the
  // result must be held at zero and not go negative. At 2.5 it gives 238.5 - 31.6 = 206.9.
  for (float Sp : {0.0001f, 0.3312f}) {
    in.Sp = Sp;
    const EmissionResults r = results_of(in);
    EXPECT_EQ(r.Gv2o5, 0.0f) << Sp;
    EXPECT_EQ(r.Mv2o5, 0.0f) << Sp;
  }
  in.Sp = 2.5f;
  const EmissionResults r = results_of(in);
  EXPECT_EQ(r.Gv2o5, static_cast<float>(95.4 * 2.5f - 31.6));
  EXPECT_GT(r.Mv2o5, 0.0f);
  EXPECT_GT(r.Cv2o5, 0.0f);
}

TEST(SharedSteps, CoefficientsByCode) {
  struct Case {
    std::int16_t tip_zlul;
    float nso211, n3y;
  };
  const Case collectors[] = {{1, 0.0f, 0.85f}, {2, 0.02f, 0.9f}, {3, 0.035f, 0.98f}, {4, 0.0f, 0.995f}};
  for (const Case& c : collectors) {
    EmissionInputs in = vti_example();
    in.tip_zlul = c.tip_zlul;
    const EmissionResults r = results_of(in);
    EXPECT_EQ(r.nso211, c.nso211) << c.tip_zlul;
    EXPECT_EQ(r.n3y, c.n3y) << c.tip_zlul;
  }
  // Codes 1 and 4 capture no sulphur oxides in the collector.
  EmissionInputs dry = vti_example(), fabric = vti_example();
  // The two codes differ in n3y, 0.85 against 0.995, so equal Mso2 also shows that ash capture
  // does not enter the sulphur result.
  dry.tip_zlul = 1;
  fabric.tip_zlul = 4;
  EXPECT_EQ(results_of(dry).Mso2, results_of(fabric).Mso2);

  const float R[] = {1.0f, 0.65f, 0.5f};
  for (std::int16_t topl = 1; topl <= 3; ++topl) {
    EmissionInputs in = vti_example();
    in.topl = topl;
    EXPECT_EQ(results_of(in).R, R[topl - 1]);
  }
  EmissionInputs in = vti_example();
  in.wid_t = 2;
  EXPECT_EQ(results_of(in).aun, 0.8f);
  // wid_t is still 2 here, so noc is checked for that combination of codes.
  in.prom = 1;
  EXPECT_EQ(results_of(in).noc, 0.05f);
}

TEST(SharedSteps, EmissionsScaleWithBoilersConcentrationsDoNot) {
  for (std::int16_t metod : {1, 2}) {
    EmissionInputs in = vti_example();
    in.metod = metod;
    // Without this the vanadium emission would be zero and 7 * 0 == 0 would prove nothing.
    in.Sp = 2.5f;  // some vanadium too
    const EmissionResults one = results_of(in);
    in.nk = 7;
    const EmissionResults seven = results_of(in);
    // Multiplying by nk moves the roundings, so these allow a few last-place units; Cco does not
    // involve nk and must match exactly.
    EXPECT_FLOAT_EQ(seven.Mno2, 7 * one.Mno2);
    EXPECT_FLOAT_EQ(seven.Mso2, 7 * one.Mso2);
    EXPECT_FLOAT_EQ(seven.M3, 7 * one.M3);
    EXPECT_FLOAT_EQ(seven.Mco, 7 * one.Mco);
    EXPECT_FLOAT_EQ(seven.Mv2o5, 7 * one.Mv2o5);
    EXPECT_FLOAT_EQ(seven.Cno2, one.Cno2);
    EXPECT_FLOAT_EQ(seven.Cso2, one.Cso2);
    EXPECT_FLOAT_EQ(seven.C3, one.C3);
    EXPECT_FLOAT_EQ(seven.Cv2o5, one.Cv2o5);
    EXPECT_EQ(seven.Cco, one.Cco);  // per boiler, independent of nk
    EXPECT_FLOAT_EQ(seven.ground.Cno2, one.ground.Cno2);
    EXPECT_FLOAT_EQ(seven.ground.Cco, one.ground.Cco);
  }
}

TEST(RichterMethod, LoadBranches) {
  struct Case {
    float Dn, Df;
    double K;
    const char* branch;
  };
  // The ratio in the branch names is Dn / Df, not the reverse: 300 / 400 and 15 / 20 are exactly
  // 0.75. At that value the second formula applies, so the third case gives 9 * 300 / 500 = 5.4,
  // where the first formula would give 12 * 400 / 500 = 9.6. The last two cases straddle 70 t/h:
  // 19.44 * 3.6 = 69.98 and 19.45 * 3.6 = 70.02.
  const Case cases[] = {
      {694.4445f, 666.6667f, 12 * 666.6667f / (200 + 694.4445f), "large boiler, ratio above 0.75"},
      {15.0f, 10.0f, 10.0f / 20.0, "small boiler, ratio above 0.75"},
      {300.0f, 400.0f, 9 * 300.0 / (200 + 300.0), "ratio exactly 0.75: second test"},
      {15.0f, 20.0f, 0.75 * 15.0 / 20, "small boiler, ratio exactly 0.75"},
      {19.44f, 19.0f, 19.0f / 20.0, "just below 70 t/h"},
      {19.45f, 19.0f, 12 * 19.0f / (200 + 19.45f), "just above 70 t/h"},
  };
  for (const Case& c : cases) {
    EmissionInputs in = richter_example();
    in.Dn = c.Dn;
    in.Df = c.Df;
    EXPECT_EQ(richter_coefficients(in).K, static_cast<float>(c.K)) << c.branch;
  }
}

TEST(RichterMethod, RecirculationEffectiveness) {
  EmissionInputs in = richter_example();
  // The changes to the inputs accumulate through this test, so the order of the steps matters:
  // wid_t stays 2 once set, and the load stays just below full for the burner check.
  in.Df = in.Dn;
  EXPECT_EQ(richter_coefficients(in).e1, 0.02f);  // full load: the constant
  in.wid_t = 2;
  EXPECT_EQ(richter_coefficients(in).e1, 0.0075f);
  EXPECT_EQ(richter_coefficients(in).betta3, 1.4f);
  in.Df = std::nextafter(in.Dn, 0.0f);  // just below: scaled by f, nearly 1
  const RichterCoefficients c = richter_coefficients(in);
  EXPECT_NE(c.e1, 0.0075f);
  EXPECT_NEAR(c.e1, 0.0075, 1e-8);
  in.tip_gor = 2;
  EXPECT_EQ(richter_coefficients(in).betta2, 0.85f);
}

}  // namespace
}  // namespace km::test
