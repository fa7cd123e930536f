// The dispersion report written to its file.
#pragma once

#include <filesystem>

#include "core/dispersion/dispersion_report.h"
#include "core/result.h"

namespace km {

// dispersion_report written with replace_report_file (platform/report_file.h):
// a failure, with the old file untouched, when it cannot be written.
Result<void> write_dispersion_report(const std::filesystem::path& target, const DispersionInputs& in,
                                     const DispersionResults& res);

}  // namespace km
