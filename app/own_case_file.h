// The user's own case file, which the desktop entry starts the program with
// (--own-case): $XDG_DATA_HOME/karmitas/last.toml, XDG_DATA_HOME being
// ~/.local/share when unset, empty or not absolute. Typed values survive Esc
// and the next start finds them.
#pragma once

#include <string>

#include "core/result.h"

namespace km {

// The file's path, with its directory made and the file written (a heading
// comment) when missing. `xdg_data_home` and `home`: the environment's
// values, nullptr when unset.
Result<std::string> own_case_file(const char* xdg_data_home, const char* home);

}  // namespace km
