// The dispersion calculation started from the calculation menu.
#pragma once

#include "shell/app.h"

namespace km {

void smog(App& app);

}  // namespace km
