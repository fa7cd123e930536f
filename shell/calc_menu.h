// The calculation menu beside the main menu's "РАСЧЕТ" item.
#pragma once

#include "shell/app.h"

namespace km {

void rasch(App& app);           // draws the panel
void g_ram1(App& app, int b1);  // moves its highlight
void p_rasch(App& app);         // runs the menu until Esc or Left
void quest(App& app);           // the question before a dispersion calculation

}  // namespace km
