// The directories of a batch run and its one sync. The files themselves are
// written with write_output_file(..., ReportSync::kLater): each is the old
// file or the complete new one, and instead of one sync per file the run
// syncs the file system once at its end.
#pragma once

#include <filesystem>

#include "core/result.h"

namespace km {

// Makes the output directory `dir` of a run and its missing parents.
Result<void> make_output_directory(const std::filesystem::path& dir);

// Makes the directory `dir` when missing (its parent must exist); a symbolic
// link in its place is refused, never followed.
Result<void> make_case_directory(const std::filesystem::path& dir);

// Flushes everything written below `dir` to the disk: one syncfs.
Result<void> sync_output(const std::filesystem::path& dir);

}  // namespace km
