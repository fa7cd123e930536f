// The worked input cases of the dispersion model shared by its tests.
#pragma once

#include "core/dispersion/dispersion_model.h"

namespace km::test {

inline DispersionInputs example_a() {
  DispersionInputs in;
  in.Mno2 = 20, in.Mso2 = 80;
  in.h = 120.1f, in.d = 7.2f, in.w0 = 18.2f, in.u = 6.5f;
  in.dt = 115.5f, in.vw0 = 6.02f, in.tuh = 140.1f, in.alfa = 1.4f;
  in.a = 140, in.bf = 1, in.hx = 200, in.hy = 25, in.n1 = 10;
  return in;
}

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

// A case every field of the form can take as typed (each value within its
// field's width): example A with whole-degree temperatures and 20 steps.
inline DispersionInputs typed_case() {
  DispersionInputs in = example_a();
  in.h = 120, in.dt = 115, in.tuh = 140, in.a = 160, in.n1 = 20;
  return in;
}

inline DispersionResults results_of(const DispersionInputs& in) {
  DispersionOutcome out = calculate_dispersion(in);
  return out.results ? *out.results : DispersionResults{};
}

}  // namespace km::test
