// Limits a case file is held to before the TOML reader sees it: its size
// (so that a device or a runaway file is refused, not read into memory) and
// the depth of its tables (headers, dotted keys, nested arrays and inline
// tables, which the reader follows by recursion, so that a deep one would end
// the process on a stack overflow). Both are far beyond any real case file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cases/file_message.h"
#include "core/result.h"

namespace km {

// A million cases of about a kilobyte each.
inline constexpr std::size_t kMaxCaseFileBytes = std::size_t{1} << 30;
// Parts of one key or header ("a.b.c" has three) and levels of nested
// brackets; a case file has at most two.
inline constexpr int kMaxCaseNesting = 128;

// The bytes of the case file `path`; a directory, a read error, a file above
// kMaxCaseFileBytes and a lack of memory are each one message naming it.
Result<std::string> read_case_bytes(const std::string& path);

// The message for a case file above kMaxCaseFileBytes.
std::string case_file_too_large(const std::string& path);

// The first place where keys or brackets nest deeper than kMaxCaseNesting.
std::optional<FileFault> nesting_fault(std::string_view text);

}  // namespace km
