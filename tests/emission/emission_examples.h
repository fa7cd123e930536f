// The worked example the emission tests share: one solid-fuel boiler.
#pragma once

#include "cases/worked_examples.h"
#include "core/emission/emission_calc.h"

namespace km::test {

// The worked example (examples/worked_examples.json).
inline EmissionInputs vti_example() { return worked_examples().emission.values; }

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
