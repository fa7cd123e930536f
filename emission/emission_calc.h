// The emission calculation proper: inputs in, every named intermediate and
// result out, no drawing.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/calculation_problem.h"

namespace km {

// The working variables of the emission form, one per field.
struct EmissionInputs {
  std::int16_t topl = 0, wid_t = 0, tip_gor = 0, tip_zlul = 0, prom = 0, nk = 0, metod = 0;  // fields 1-7
  float Tag = 0, Bp = 0, Qpn = 0, Vg = 0, Np = 0, Sp = 0, Ap = 0;                           // fields 21-27
  float ag = 0, a = 0, a1 = 0, Vtr = 0, dat = 0, r = 0, dW = 0;                             // fields 31-37
  float Dn = 0, Df = 0, nso21 = 0, q3 = 0, q4 = 0;                                          // fields 41-45
};

// Every named intermediate and result (filled in by the calculation).
struct EmissionResults {
  float Mno2 = 0, Mso2 = 0;
};

struct EmissionOutcome {
  std::optional<EmissionResults> results;  // set when the inputs have a result
  CalculationProblem problem;              // otherwise why not
};

EmissionOutcome calculate_emission(const EmissionInputs& in);

}  // namespace km
