// The files of a batch run. Each file is written as a temporary file in its
// directory and renamed over the old one, so a file on disk is always
// either the old one or the complete new one; instead of one sync per file,
// the run syncs the file system once at its end (sync_output).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "cases/result.h"

namespace km {

struct Written {};

// Replaces `target` by `bytes`; an existing file keeps its mode, a read-only
// one is not replaced. The failure names the file and why.
Result<Written> write_batch_file(const std::filesystem::path& target, std::string_view bytes);

// Replaces `target` by what `write(temporary_path)` writes (a picture
// writer that takes a path); `write` returns false on failure.
Result<Written> write_batch_file_by(const std::filesystem::path& target,
                                    const std::function<bool(const std::string&)>& write);

// Makes `dir` (and its parents) when missing.
Result<Written> make_output_directory(const std::filesystem::path& dir);

// Flushes everything written below `dir` to the disk: one syncfs.
Result<Written> sync_output(const std::filesystem::path& dir);

}  // namespace km
