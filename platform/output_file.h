// Writing an output's file into its directory, by the safe-replace rules of
// replace_report_file: the file on disk is the old one or the complete new
// one, and a failure is "DIR/NAME: cannot write: REASON".
#pragma once

#include <filesystem>

#include "core/output_file.h"
#include "core/result.h"
#include "platform/report_file.h"

namespace km {

// Writes `file` as DIR/NAME: its bytes, or what its writer makes, piece by piece.
Result<void> write_output_file(const std::filesystem::path& dir, const OutputFile& file,
                               ReportSync sync = ReportSync::kEachFile);

}  // namespace km
