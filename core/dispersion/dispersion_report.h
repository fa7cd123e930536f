// The report "rasseiv.out": the inputs, the profile table and the main
// results of one dispersion calculation, CP866 text with CR LF line ends.
#pragma once

#include <string>
#include <string_view>

#include "core/dispersion/dispersion_model.h"

namespace km {

inline constexpr const char* kDispersionReportName = "rasseiv.out";

// The report's bytes, exactly as stored in the file.
std::string dispersion_report(const DispersionInputs& in, const DispersionResults& res);

}  // namespace km
