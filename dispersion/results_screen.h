// The parts of the dispersion results screen, each drawn on its own.
#pragma once

#include "core/dispersion/dispersion_model.h"
#include "platform/painter.h"
#include "shell/app.h"

namespace km {

// Grey working area, framed panel with its header and the result rows.
void draw_results_panel(Painter& g, const DispersionResults& res);
// Both concentration charts with their title, legend, axis captions and swatches.
void draw_dispersion_charts(Painter& g, const DispersionResults& res);
// Removes the screen and redraws the menus with the dispersion item framed.
void close_dispersion_screen(App& app);

}  // namespace km
