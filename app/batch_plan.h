// The first pass of a batch run: every case file read through once and
// checked whole (syntax, keys, values, names, and names shared between
// files) before anything is written. A file is read in pieces split at its
// "[[case]]" lines, parsed on all cores; the pieces' places are kept so the
// run reads them again, and the parsed cases of the first pieces are kept
// (up to a fixed number) so a run of moderate size parses each case once.
// Small files, and files whose pieces cannot be cut safely (multi-line
// strings, "[[case]]" headers written otherwise, a head that names "case"),
// are read whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cases/case_set.h"
#include "core/result.h"

namespace km {

struct PlannedChunk {
  std::uint64_t offset = 0;  // where its text is in the file, when `cases` is not kept
  std::size_t length = 0;
  long first_line = 1;
  std::size_t first_number = 1;  // of its first case in the file
  std::size_t count = 0;         // its cases
  std::vector<Case> cases;       // kept from the first pass; empty: read again
};

struct PlannedFile {
  std::string name;
  bool listed = false;  // [[case]] entries, each with a directory of its own
  std::vector<PlannedChunk> chunks;
};

struct BatchPlan {
  std::vector<PlannedFile> files;
  std::size_t cases = 0;  // of all files
};

// Cases a piece holds at most.
inline constexpr std::size_t kCasesPerChunk = 32;

// `files_written`: the run writes files, so two files of one case each
// (both writing into the output directory itself) are an error.
// `stopping`: polled between pieces; when it turns true the plan is left
// unfinished (the caller stops).
Result<BatchPlan> plan_batch(const std::vector<std::string>& files, bool files_written,
                             const std::function<bool()>& stopping);

}  // namespace km
