// Loads the key script named on the command line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace km {

// A script is typed by hand or made by a tool; anything larger is a mistake
// (a device, a wrong file) and is refused before it fills the memory.
inline constexpr std::size_t kMaxKeyScriptBytes = std::size_t{4} << 20;

struct LoadedKeys {
  std::vector<int> codes;
  // Empty when loaded; otherwise one line for standard error that names the
  // file ("standard input" for "-"): "FILE:LINE: what" for a malformed
  // script, "cannot read key script FILE: reason" or "key script FILE is
  // larger than 4 MiB".
  std::string error;
};

// `path` "-" reads standard input.
LoadedKeys load_key_script(const std::string& path);

}  // namespace km
