// The limits (ПДК) a document and the JSON compare the ground-level
// concentrations with: the program's own, or those a case file gives in
// its [limits] table. The screens and vybros.out always use the program's.
#pragma once

#include <array>

#include "core/results/nitrogen_oxides.h"
#include "core/results/substances.h"

namespace km {

struct SubstanceLimits {
  std::array<float, kSubstanceCount> values{};                  // mg/m³, in the order of kSubstances
  std::array<float, kNitrogenOxides.size()> nitrogen_oxides{};  // mg/m³, NO2 and NO (the documents')
  bool from_case = false;                                       // given by the case file rather than the program's
};

constexpr SubstanceLimits program_limits() {
  SubstanceLimits limits;
  for (std::size_t k = 0; k < kSubstanceCount; ++k) limits.values[k] = kSubstances[k].limit;
  for (std::size_t k = 0; k < kNitrogenOxides.size(); ++k) limits.nitrogen_oxides[k] = kNitrogenOxides[k].limit;
  return limits;
}

}  // namespace km
