// The limits (ПДК) a document and the JSON compare the ground-level
// concentrations with: the program's own, or those a case file gives in
// its [limits] table. The screens and vybros.out always use the program's.
#pragma once

#include <array>

#include "core/results/substances.h"

namespace km {

struct SubstanceLimits {
  std::array<float, kSubstanceCount> values{};  // mg/m³, in the order of kSubstances
  bool from_case = false;                       // given by the case file rather than the program's
};

constexpr SubstanceLimits program_limits() {
  SubstanceLimits limits;
  for (std::size_t k = 0; k < kSubstanceCount; ++k) limits.values[k] = kSubstances[k].limit;
  return limits;
}

}  // namespace km
