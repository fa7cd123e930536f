// Two-tone frames of panels, buttons, title bars and highlights.
// A frame on (a1, b1)-(a2, b2) with edge width h is four bars, each h + 1
// pixels thick, drawn left, top, bottom, right (the later edge wins corners).
#pragma once

#include "platform/painter.h"

namespace km {

void raised_frame(Painter& g, int a1, int b1, int a2, int b2, int h);  // light 15, dark 3
void sunken_frame(Painter& g, int a1, int b1, int a2, int b2, int h);  // dark 3, light 15
void erase_frame(Painter& g, int a1, int b1, int a2, int b2, int h);   // erases a frame on grey (7)
void etched_frame(Painter& g, int a1, int b1, int a2, int b2);         // etched frame or separator
void dotted_frame(Painter& g, int a1, int b1, int a2, int b2);         // dotted focus frame

}  // namespace km
