// The pie's seed fills, made only where they belong. A sector's fill is
// meant for one shape (its top face or its front rim) whose outline has just
// been drawn; a seed that misses the shape, or falls on a sliver too thin to
// hold it, would flood whatever lies around the pie. So the fill is made only
// when every pixel it would colour lies inside the shape's box (and, where a
// finer test is given, inside the shape itself).
#pragma once

#include <functional>
#include <vector>

#include "platform/painter.h"

namespace km {

// Inclusive pixel rectangle.
struct FillBox {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Whether a seed fill from (x, y) bounded by `border` would colour at least
// one pixel, and only pixels inside `box`.
bool fill_stays_within(const Surface& surface, int x, int y, int border, FillBox box);

// The seed fill of the painter's fill style from (x, y) bounded by `border`,
// made only when it stays within `box`; otherwise nothing is drawn.
void fill_within(Painter& g, int x, int y, int border, FillBox box);

// Whether a pixel may be coloured by a fill, or is wanted as its seed.
using PixelTest = std::function<bool(int x, int y)>;

// One seed for each region a fill bounded by `border` would take that lies
// inside `box`, has only pixels `allowed` passes and holds a pixel `wanted`
// passes (the seed, the first such pixel row by row).
std::vector<Point> seeds_of_regions_within(const Surface& surface, int border, FillBox box, const PixelTest& allowed,
                                           const PixelTest& wanted);

}  // namespace km
