#pragma once

#include "shell/app.h"

namespace km {

// Writes the closing box on the text console and waits 200 ms.
void draw_closing_screen(App& app);

}  // namespace km
