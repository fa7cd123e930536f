// The report "rasseiv.out": the inputs, the profile table and the main
// results of one dispersion calculation, CP866 text with CR LF line ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "dispersion/dispersion_model.h"

namespace km {

inline constexpr const char* kDispersionReportName = "rasseiv.out";

// The report's bytes, exactly as stored in the file.
std::string dispersion_report(const DispersionInputs& in, const DispersionResults& res);

// dispersion_report written with replace_report_file (platform/report_file.h):
// false, with the old file untouched, when it cannot be written.
bool write_dispersion_report(const std::filesystem::path& target, const DispersionInputs& in,
                             const DispersionResults& res);

}  // namespace km
