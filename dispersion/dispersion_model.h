// The dispersion model: inputs in, every result and both profiles out, no drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "shell/calculation_problem.h"

namespace km {

struct DispersionInputs {
  float Mno2 = 0, Mso2 = 0;                                    // g/s
  float h = 0, d = 0, w0 = 0, u = 0, dt = 0, vw0 = 0, tuh = 0;  // page 1, fields 1-7
  float alfa = 0, a = 0, bf = 0, hx = 0, hy = 0;                // page 2, fields 21-25
  std::int16_t n1 = 0;                                          // field 26
};

// Every named result and the profiles (filled in by the model).
struct DispersionResults {
  float cm = 0, xm = 0, um = 0;
};

struct DispersionOutcome {
  std::optional<DispersionResults> results;
  CalculationProblem problem;
};

DispersionOutcome calculate_dispersion(const DispersionInputs& in);

}  // namespace km
