// Loads the key script named on the command line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/result.h"

namespace km {

// A script is typed by hand or made by a tool; anything larger is a mistake
// (a device, a wrong file) and is refused before it fills the memory.
inline constexpr std::size_t kMaxKeyScriptBytes = std::size_t{4} << 20;

// The script's key codes; `path` "-" reads standard input. The failure is one
// line for standard error that names the file ("standard input" for "-"):
// "FILE:LINE: what" for a malformed script, "cannot read key script FILE:
// reason" or "key script FILE is larger than 4 MiB".
Result<std::vector<int>> load_key_script(const std::string& path);

}  // namespace km
