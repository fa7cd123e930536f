// The report "vybros.out": the input values and the results of one emission
// calculation, CP866 text with CR LF line ends.
#pragma once

#include <string>

#include "core/emission/emission_calc.h"

namespace km {

inline constexpr const char* kEmissionReportName = "vybros.out";

// The report's bytes exactly as they go to the file.
std::string emission_report(const EmissionInputs& in, const EmissionResults& res);

}  // namespace km
