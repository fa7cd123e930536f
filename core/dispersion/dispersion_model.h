// The dispersion model: inputs in, every result and both profiles out, no drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/calculation_problem.h"

namespace km {

struct DispersionInputs {
  float Mno2 = 0, Mso2 = 0;                                     // g/s
  float h = 0, d = 0, w0 = 0, u = 0, dt = 0, vw0 = 0, tuh = 0;  // page 1, fields 1-7
  float alfa = 0, a = 0, bf = 0, hx = 0, hy = 0;                // page 2, fields 21-25
  std::int16_t n1 = 0;                                          // field 26
};

// Fixed values of the model: theoretical flue-gas volume (m3/kg) and fuel
// consumption (kg/s).
inline constexpr float kVg0 = 6.58f;
inline constexpr float kFuelB = 130.0f;

// Every named result and the two profiles. Each profile array holds n1 + 1
// points; the concentrations are ten times mg/m3 (the charts' "C*10").
struct DispersionResults {
  float sm = 0;  // summed emission rate, g/s
  float v = 0;   // flue-gas volume flow at the mouth, m3/s
  float f = 0, m = 0, vm = 0, n = 0, d1 = 0;
  float xm = 0;  // distance of the maximum, dangerous wind, m
  float um = 0;  // dangerous wind speed, m/s
  float cm = 0;  // maximum concentration, dangerous wind, mg/m3
  float u1 = 0, r = 0;
  float cmu = 0;  // maximum concentration at the given wind, mg/m3
  float p = 0;
  float xmu = 0;  // distance of that maximum, m

  std::vector<float> x, cx, cxu;  // along the wind
  std::vector<float> y, cy, cyu;  // across the wind, at the distance xm
};

// Either results, or the reason the inputs have none (then `results` is empty).
struct DispersionOutcome {
  std::optional<DispersionResults> results;
  CalculationProblem problem;
};

DispersionOutcome calculate_dispersion(const DispersionInputs& in);

// The two stages on their own (calculate_dispersion runs both and checks them).
DispersionResults dispersion_scalars(const DispersionInputs& in);
void dispersion_profiles(const DispersionInputs& in, DispersionResults& res);

}  // namespace km
