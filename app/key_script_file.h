// Loads the key script named on the command line.
#pragma once

#include <string>
#include <vector>

namespace km {

struct LoadedKeys {
  std::vector<int> codes;
  std::string error;  // "FILE:LINE: what" or "cannot read FILE"; empty when loaded
};

// `path` "-" reads standard input.
LoadedKeys load_key_script(const std::string& path);

}  // namespace km
