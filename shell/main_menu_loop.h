// The main menu's key loop on the desktop.
#pragma once

#include "shell/app.h"

namespace km {

// Highlight movement with wrap-around, the calculation panel preview on
// "РАСЧЕТ", opening of the items. Returns when the user leaves (Esc or
// "ВЫХОД"), with the screen as the menu left it.
void run_main_menu(App& app);

}  // namespace km
