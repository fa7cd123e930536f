// Replacing a report file safely: the new text is written to an unnamed file
// in the report's directory (or, where the file system has none, to a
// temporary "NAME.tmp-PID-XXXXXX", NAME cut so that it fits the file-name
// limit), synced, and only then given the report's name, so the report on
// disk is always either the old one or the complete new one. The new report
// keeps the old one's mode and, where the process may, its owner and group.
// Signals that would end the process are held back during the replacement,
// so they leave no temporary file; a temporary file that a killed run
// (SIGKILL) left is removed by a later replacement of the same report, once
// the process named in it no longer runs and the file is older than the
// process removing it: the temporary names of writers running at the same
// time are left alone.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/output_file.h"
#include "core/result.h"

namespace km {

// Whether each replacement waits until the file and its name are on the disk
// (a report of the screens), or leaves that to one sync of the file system
// after many files (a batch run).
enum class ReportSync { kEachFile, kLater };

// Writes `bytes` as the file `target`. When the report could not be written
// the failure is "TARGET: cannot write: REASON", the reason as strerror gives
// it, or that the name is a symbolic link, a directory, not a plain file or
// read-only: those are left untouched, and a symbolic link is never followed.
Result<void> replace_report_file(const std::filesystem::path& target, std::string_view bytes,
                                 ReportSync sync = ReportSync::kEachFile);
// The same with the bytes made by `write` as they are written, never held
// whole; a failure of `write` leaves the old file as it was.
Result<void> replace_report_file(const std::filesystem::path& target, const ByteWriter& write,
                                 ReportSync sync = ReportSync::kEachFile);

}  // namespace km
