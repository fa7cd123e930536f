// The documents of the two calculations (vybros.html/.pdf, rasseiv.html/.pdf):
// what was computed from what, every value with its unit, the ground-level
// concentrations against one set of limits (the case's, else the program's)
// with each exceedance named, the drawings and the screens' notes, in
// corrected wording. The emissions are those a project takes
// (core/emission/corrected_emission.h) and the stack is computed by МРР-2017
// too; each document names the values that differ from the 1990 reports.
#pragma once

#include "core/dispersion/dispersion_model.h"
#include "core/documents/document.h"
#include "core/emission/corrected_emission.h"
#include "core/results/limits.h"

namespace km {

inline constexpr const char* kEmissionDocumentStem = "vybros";
inline constexpr const char* kDispersionDocumentStem = "rasseiv";

Document emission_document(const DocumentInfo& info, const EmissionInputs& in, const EmissionResults& res,
                           const SubstanceLimits& limits, const EmissionOptions& options = {});

// `rates_from_emission`: Mno2 and Mso2 came from an emission calculation
// rather than being typed; `options` give the shares of Mno2 taken as NO2 and NO.
Document dispersion_document(const DocumentInfo& info, const DispersionInputs& in, const DispersionResults& res,
                             const SubstanceLimits& limits, bool rates_from_emission,
                             const EmissionOptions& options = {});

}  // namespace km
