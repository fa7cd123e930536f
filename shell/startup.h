// The start-up splash: the maker's picture faded in and out.
#pragma once

#include "shell/app.h"

namespace km {

// Clears the screen, fades the splash in (3 ms a step), holds it 1 s, fades
// it out (5 ms a step), clears again and sets the run's palette.
void show_splash(App& app);

}  // namespace km
