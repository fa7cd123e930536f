// The desktop: top bar with the title, work area, status bar with the start
// button and the clock.
#pragma once

#include "platform/machine.h"
#include "shell/app.h"

namespace km {

// Bars, clock (the time of day now), frames, title, version, start label.
void draw_desktop(App& app);

// The clock in its field, 8x8 font, colour 3: hour at 580, ":" at 598,
// two-digit minutes at 610 (a leading "0" at 610 and the digit at 620).
void draw_clock(Painter& g, TimeOfDay time);

// The start button once the logo is gone: sunken, dotted focus, red label.
void press_start_button(Painter& g);

}  // namespace km
