// The three palette entries the program changes: 2, 3 and 5. The start-up
// splash fades them; afterwards they hold the run's colours.
#pragma once

#include "platform/painter.h"

namespace km {

// Entries 5, 2 and 3 at fade level i (0 black .. 63 full): 5 red, 2 green, 3 grey.
void set_fade_level(Painter& g, int i);

// The run's colours: 2 bright green, 5 dark cyan (the work area), 3 black.
void set_run_palette(Painter& g);

}  // namespace km
