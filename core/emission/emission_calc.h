// The emission calculation proper: inputs in, every named intermediate and
// result out, no drawing.
//
// Arithmetic: each named quantity is a 32-bit float, rounded when its step
// stores it; every expression is evaluated in double, factors left to right
// as the formula is written; powers of ten are computed at run time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/calculation_problem.h"

namespace km {

// The working variables of the emission form, one per field.
struct EmissionInputs {
  std::int16_t topl = 0, wid_t = 0, tip_gor = 0, tip_zlul = 0, prom = 0, nk = 0, metod = 0;  // fields 1-7
  float Tag = 0, Bp = 0, Qpn = 0, Vg = 0, Np = 0, Sp = 0, Ap = 0;                            // fields 21-27
  float ag = 0, a = 0, a1 = 0, Vtr = 0, dat = 0, r = 0, dW = 0;                              // fields 31-37
  float Dn = 0, Df = 0, nso21 = 0, q3 = 0, q4 = 0;                                           // fields 41-45
};

// Intermediate coefficients of the VTI nitrogen-oxide method.
struct VtiCoefficients {
  float Tag11 = 0, aag11 = 0, Kno2b = 0, ecm = 0, ev = 0, er = 0, ea1 = 0, eag = 0, en = 0, Nt = 0, Kno2t = 0, Kno2 = 0;
};

// Intermediate coefficients of L. A. Richter's nitrogen-oxide method.
struct RichterCoefficients {
  float K = 0, betta1 = 0, betta2 = 0, betta3 = 0, f = 0, e1 = 0, e2 = 0;
};

// What the results screen shows and the report prints beside the emissions:
// flue-gas concentrations as shown (mg/m3), the ground-level concentrations
// and the toxicity shares.
struct GroundLevel {
  float Cno2V = 0, Cso2V = 0, C3V = 0, CcoV = 0, Cv2o5V = 0;  // flue gas, as shown
  float g = 0;                                                // ground-level dilution factor
  float Cno2 = 0, Cso2 = 0, C3 = 0, Cco = 0;                  // ground level, mg/m3
  float Cv2o5 = 0;                                            // the fixed value used for the shares
  float summa = 0;                                            // sum of concentration/ПДК
  std::array<float, 5> Ci{};                                  // shares, %: NOx, SOx, ash, CO, V2O5
  std::int16_t ff = 0;                                        // number of shares strictly above 1 %
};

// Every named intermediate and result.
struct EmissionResults {
  std::int16_t metod = 0;       // the method used: 1 VTI, anything else Richter
  VtiCoefficients vti;          // filled when metod is 1
  RichterCoefficients richter;  // filled otherwise

  // Shared steps; emissions in g/s for all nk boilers, flue-gas
  // concentrations in g/m3.
  float Mno2 = 0, Cno2 = 0;
  float nso211 = 0, Mso2 = 0, Cso2 = 0;
  float aun = 0, n3y = 0, M3 = 0, C3 = 0;
  float noc = 0, Gv2o5 = 0, Mv2o5 = 0, Cv2o5 = 0;
  float R = 0, Cco = 0, Mco = 0;

  GroundLevel ground;
};

struct EmissionOutcome {
  std::optional<EmissionResults> results;  // set when the inputs have a result
  CalculationProblem problem;              // otherwise why not
};

// Both stages (the method metod selects, then the shared steps) and the
// ground-level values of the results screen. Inputs without a finite,
// non-negative result give a problem naming the first field concerned.
EmissionOutcome calculate_emission(const EmissionInputs& in);

// The stages on their own (no checks: the caller has validated the inputs).
VtiCoefficients vti_method(const EmissionInputs& in);
float vti_Mno2(const EmissionInputs& in, const VtiCoefficients& c);
RichterCoefficients richter_coefficients(const EmissionInputs& in);
float richter_Mno2(const EmissionInputs& in, const RichterCoefficients& c);
void shared_steps(const EmissionInputs& in, EmissionResults& res);  // from res.Mno2 on
GroundLevel ground_level(const EmissionInputs& in, const EmissionResults& res);

}  // namespace km
