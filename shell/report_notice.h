// The status-bar notice of a report file that could not be written.
#pragma once

#include <string_view>

#include "shell/app.h"

namespace km {

// "ОТЧЕТ <name> НЕ ЗАПИСАН" in red in a sunken status-bar field until the
// next key; then the field is erased to the status bar's grey.
void report_not_written(App& app, std::string_view report_name);

}  // namespace km
