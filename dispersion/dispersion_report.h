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

// Writes `bytes` to a temporary file beside `target` and renames it over
// `target` only after a complete, checked write. On failure the old file
// stays as it was, the temporary is removed, and the result is false.
bool replace_file(const std::filesystem::path& target, std::string_view bytes);

// dispersion_report written with replace_file.
bool write_dispersion_report(const std::filesystem::path& target, const DispersionInputs& in,
                             const DispersionResults& res);

}  // namespace km
