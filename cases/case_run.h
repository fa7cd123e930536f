// One case through both calculations, as the program hands them over: the
// dispersion case takes Mno2 and Mso2 from this case's emission results
// when the case has an emission table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cases/case_set.h"
#include "core/dispersion/dispersion_model.h"
#include "core/emission/emission_calc.h"

namespace km {

// A calculation without a result: the key of the input concerned and why.
struct Refusal {
  std::string calculation;  // "emission" or "dispersion"
  std::string key;
  std::string reason;  // UTF-8
};

struct CaseRun {
  std::optional<EmissionInputs> emission_inputs;
  std::optional<EmissionResults> emission;
  std::optional<DispersionInputs> dispersion_inputs;
  std::optional<DispersionResults> dispersion;
  std::vector<Refusal> refusals;
};

CaseRun run_case(const Case& c);

}  // namespace km
