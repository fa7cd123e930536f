// The desktop's main menu panel.
#pragma once

#include "shell/app.h"

namespace km {

void draw_main_menu(App& app, int item_y);        // panel, labels, picture, strip, highlight at item_y
void draw_main_menu_labels(App& app);             // the four labels
void highlight_main_menu_item(App& app, int b1);  // moves the highlight to b1

}  // namespace km
