// A line chart of two curves over a common abscissa, with frame, grid and
// scale labels, inside the rectangle (x1, y1)-(x2, y2).
#pragma once

#include "platform/painter.h"

namespace km {

// y, x, d: n + 1 points each (indices 0..n).
void draw_line_chart(Painter& g, const float* y, const float* x, const float* d, int n, int x1, int y1, int x2, int y2);

}  // namespace km
