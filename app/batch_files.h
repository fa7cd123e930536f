// The files of a batch run. Each file is written as a temporary file in its
// directory and renamed over the old one, so a file on disk is always
// either the old one or the complete new one; instead of one sync per file,
// the run syncs the file system once at its end (sync_output).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "cases/result.h"

namespace km {

struct Written {};

class BatchFiles {
 public:
  // Reads the process's file-creation mask once (call before any thread starts).
  BatchFiles();

  // Replaces `target` by `bytes`; an existing file keeps its mode, a
  // read-only one is not replaced. The failure names the file and why.
  Result<Written> write(const std::filesystem::path& target, std::string_view bytes) const;

  // Replaces `target` by what `write_to(temporary_path)` writes (a picture
  // writer that takes a path); `write_to` returns false on failure.
  Result<Written> write_by(const std::filesystem::path& target,
                           const std::function<bool(const std::string&)>& write_to) const;

  // Makes the directory `dir` when missing (its parent must exist).
  Result<Written> make_directory(const std::filesystem::path& dir) const;

  // Flushes everything written below `dir` to the disk: one syncfs.
  Result<Written> sync(const std::filesystem::path& dir) const;

 private:
  // The temporary file beside `target`, open for writing, with the mode the
  // new file gets; -1 with errno on failure.
  int open_temporary(const std::filesystem::path& target, std::string& temp_path) const;

  mode_t new_file_mode_;
};

}  // namespace km
