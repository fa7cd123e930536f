// The warning shown when the inputs of a calculation have no result: a grey
// window with a blue title bar "РАСЧЕТ НЕВОЗМОЖЕН", the red warning sign and
// the reason; any key closes it (the caller redraws its form).
#pragma once

#include <string_view>

#include "shell/app.h"

namespace km {

// Draws the window with `reason_cp866` (wrapped to the window's width) and
// waits for one key (an extended key's two codes count as one).
void impossible_calculation_window(App& app, std::string_view reason_cp866);

}  // namespace km
