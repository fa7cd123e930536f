// Checking a shared library before the dynamic loader maps it: a truncated
// or damaged file would end the process with SIGBUS inside dlopen, with
// nothing said. The file's size is held against its ELF header, program
// headers, segments and section headers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"

namespace km {

// Whether `path` is a complete shared library of this machine's kind; the
// failure says what is wrong with it (without the name).
Result<void> check_shared_object(const std::string& path);

// The libraries `path` needs (DT_NEEDED), as named in it; nothing when the
// file cannot be read as a shared library.
std::vector<std::string> needed_libraries(const std::string& path);

// Where a module of the program's named `name` may be: beside the program
// (the build tree), then in the installation's library directory `lib_dir`
// (relative to the program's bin/ unless absolute).
std::vector<std::filesystem::path> module_candidates(const std::string& name, const std::filesystem::path& lib_dir);

// A library `module` pulls in (directly or through the others) from a
// directory of LD_LIBRARY_PATH that check_shared_object finds damaged: its
// path and what is wrong with it. The system's own libraries are the
// installation's and not checked; nothing when every one found is whole.
struct DamagedLibrary {
  std::string path, why;
};
std::optional<DamagedLibrary> damaged_library_of(const std::filesystem::path& module);

}  // namespace km
