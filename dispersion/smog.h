// The dispersion calculation started from the calculation menu.
#pragma once

#include "shell/app.h"

namespace km {

void run_dispersion_calculation(App& app);

}  // namespace km
