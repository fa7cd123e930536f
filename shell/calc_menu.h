// The calculation menu beside the main menu's "РАСЧЕТ" item.
#pragma once

#include "shell/app.h"

namespace km {

enum class CalculationItem { Emission, Dispersion };

void draw_calculation_menu(App& app);               // draws the panel
void highlight_calculation_item(App& app, int b1);  // moves its highlight
void run_calculation_menu(App& app);                // runs the menu until Esc or Left
void draw_dispersion_question(App& app);            // the question before a dispersion calculation

// Back from a calculation: the main menu with "РАСЧЕТ" highlighted, the
// calculation menu beside it and `item` highlighted there.
void back_to_calculation_menu(App& app, CalculationItem item);

}  // namespace km
