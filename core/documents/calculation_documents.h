// The documents of the two calculations (vybros.html/.pdf, rasseiv.html/.pdf):
// what was computed from what, every value with its unit, the ground-level
// concentrations against their limits with each exceedance named, the
// drawings and the screens' notes, in corrected wording.
#pragma once

#include "core/dispersion/dispersion_model.h"
#include "core/documents/document.h"
#include "core/emission/emission_calc.h"
#include "core/results/limits.h"

namespace km {

inline constexpr const char* kEmissionDocumentStem = "vybros";
inline constexpr const char* kDispersionDocumentStem = "rasseiv";

Document emission_document(const DocumentInfo& info, const EmissionInputs& in, const EmissionResults& res,
                           const SubstanceLimits& limits);

// `rates_from_emission`: Mno2 and Mso2 came from an emission calculation
// rather than being typed.
Document dispersion_document(const DocumentInfo& info, const DispersionInputs& in, const DispersionResults& res,
                             const SubstanceLimits& limits, bool rates_from_emission);

}  // namespace km
