// A [limits] table as case-file text: one key per substance with its
// meaning as a comment.
#pragma once

#include <string>

#include "core/results/limits.h"

namespace km {

// "\n[limits]\nCno2 = 0.085  # ПДК: оксиды азота, mg/m³\n…"; with `commented`
// every line starts with "# " (the template's example of the table).
std::string limits_text(const SubstanceLimits& limits, bool commented);

}  // namespace km
