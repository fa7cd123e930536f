// Pixels of an elliptical arc, shared by the arc and the filled ellipse.
#pragma once

#include <vector>

#include "platform/painter.h"

namespace km {

// Angles normalised for drawing: start in [0, 360), end in [start, start + 360].
struct ArcSpan {
  int start = 0, end = 0;
};
ArcSpan normalise_arc(int stangle, int endangle);

// The arc pixel at `degrees`: (x + round(rx cos a), y - round(ry sin a)).
// The arc's recorded end points are these, so radii drawn to them meet it.
Point arc_point(int x, int y, int rx, int ry, double degrees);

// The arc as a thin 8-connected chain of pixels from the start point to the
// end point, in order, without repeats of consecutive pixels.
std::vector<Point> arc_pixels(int x, int y, ArcSpan span, int rx, int ry);

}  // namespace km
