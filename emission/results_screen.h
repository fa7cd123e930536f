// The emission results screen: both tables, the notes and the toxicity pie.
#pragma once

#include "core/emission/emission_calc.h"
#include "shell/app.h"

namespace km {

// Draws the screen over the emission frame (no key is read).
void draw_results_screen(App& app, const EmissionResults& res);

}  // namespace km
