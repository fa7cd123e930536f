// The emission calculation started from the calculation menu.
#pragma once

#include "shell/app.h"

namespace km {

void vybros(App& app);

}  // namespace km
