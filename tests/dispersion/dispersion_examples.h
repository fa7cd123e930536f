// The worked input cases of the dispersion model shared by its tests.
#pragma once

#include <string>
#include <vector>

#include "cases/worked_examples.h"
#include "core/dispersion/dispersion_model.h"

namespace km::test {

// The worked example (examples/worked_examples.json).
inline DispersionInputs example_a() { return worked_examples().dispersion.values; }

inline DispersionInputs example_b() {
  DispersionInputs in;
  in.Mno2 = 20, in.Mso2 = 80;
  in.h = 120, in.d = 7.2f, in.w0 = 18.2f, in.u = 6.5f;
  in.dt = 1.5f, in.vw0 = 6.02f, in.tuh = 140.1f, in.alfa = 1.4f;
  in.a = 200, in.bf = 2.5f, in.hx = 500, in.hy = 50, in.n1 = 4;
  return in;
}

inline DispersionInputs example_c() {
  DispersionInputs in;
  in.Mno2 = 5, in.Mso2 = 5;
  in.h = 30, in.d = 1.2f, in.w0 = 8, in.u = 0.2f;
  in.dt = 0.03f, in.vw0 = 6.02f, in.tuh = 140.1f, in.alfa = 1.4f;
  in.a = 160, in.bf = 2, in.hx = 100, in.hy = 10, in.n1 = 3;
  return in;
}

// The case the worked example types into the form (each value within its
// field's width): example A with whole-degree temperatures, a = 160 and 20 points.
inline DispersionInputs typed_case() {
  DispersionInputs in;
  const std::vector<std::string>& typed = worked_examples().dispersion_typed;
  for (std::size_t k = 0; k < kDispersionFields.size(); ++k) kDispersionFields[k].set(in, std::stof(typed[k]));
  return in;
}

inline DispersionResults results_of(const DispersionInputs& in) {
  DispersionOutcome out = calculate_dispersion(in);
  return out.results ? *out.results : DispersionResults{};
}

}  // namespace km::test
