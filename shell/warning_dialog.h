// The frame of the program's warning dialogs: a grey window (100,140)-(540,280)
// with a blue title bar and a red warning sign; the caller writes the texts.
// A dialog with a longer text reaches further down, to `bottom`.
#pragma once

#include "platform/painter.h"

namespace km {

void draw_warning_dialog(Painter& g, int bottom = 280);

}  // namespace km
