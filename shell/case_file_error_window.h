// The start stopped by a case file (--case) that cannot be read: the desktop
// and a warning window with the error line whole (file, line, reason),
// until a key; then the program ends with status 2.
#pragma once

#include <string_view>

#include "shell/app.h"

namespace km {

// `message_utf8`: the line standard error has, without the program name.
void case_file_error_window(App& app, std::string_view message_utf8);

}  // namespace km
