// The desktop's main menu panel.
#pragma once

#include "shell/app.h"

namespace km {

void menu1(App& app, int c_y);  // panel, labels, picture, strip, highlight at c_y
void text(App& app);            // the four labels
void g_ram(App& app, int b1);   // moves the highlight to b1

}  // namespace km
