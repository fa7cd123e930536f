// The worked example the emission tests share: one solid-fuel boiler.
#pragma once

#include "core/emission/emission_calc.h"

namespace km::test {

inline EmissionInputs vti_example() {
  EmissionInputs in;
  in.topl = 1, in.wid_t = 1, in.tip_gor = 1, in.tip_zlul = 3, in.prom = 2, in.nk = 1, in.metod = 1;
  in.Tag = 1600, in.Bp = 111.1111f, in.Qpn = 22836, in.Vg = 6.58f, in.Np = 0.6f, in.Sp = 0.3f, in.Ap = 10.2f;
  in.ag = 1.0f, in.a = 1.4f, in.a1 = 0.3f, in.Vtr = 0, in.dat = 0.04f, in.r = 10, in.dW = 2.0f;
  in.Dn = 694.4445f, in.Df = 666.6667f, in.nso21 = 0.2f, in.q3 = 0.1f, in.q4 = 0.5f;
  return in;
}

inline EmissionInputs richter_example() {
  EmissionInputs in = vti_example();
  in.metod = 2;
  return in;
}

inline EmissionResults results_of(const EmissionInputs& in) {
  const EmissionOutcome o = calculate_emission(in);
  return o.results ? *o.results : EmissionResults{};
}

}  // namespace km::test
