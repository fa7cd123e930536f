// The program proper: splash, desktop, logo, main menu. Returns when the
// user leaves through the main menu, after the closing screen.
#pragma once

#include "shell/app.h"

namespace km {

void run_program(App& app);

}  // namespace km
