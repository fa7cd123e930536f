#include "charts/pie_fill.h"

#include <cstdint>
#include <vector>

namespace km {

// The region a seed fill takes: the 4-connected pixels around the seed that
// are not of the border colour, up to the surface's edges. It is walked run
// by run (maximal stretches of a row) inside the box only; a run or a row
// that goes past the box ends the walk.
bool fill_stays_within(const Surface& surface, int x, int y, int border, FillBox box) {
  const auto stop = static_cast<std::uint8_t>(border & 15);
  auto open = [&](int px, int py) { return Surface::contains(px, py) && surface.pixel(px, py) != stop; };
  if (!open(x, y) || !box.contains(x, y)) return false;

  const int width = box.x2 - box.x1 + 1;
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(width) * (box.y2 - box.y1 + 1), 0);
  auto seen_at = [&](int px, int py) -> std::uint8_t& {
    return seen[static_cast<std::size_t>(py - box.y1) * width + (px - box.x1)];
  };
  std::vector<Point> pending{{x, y}};
  while (!pending.empty()) {
    const Point p = pending.back();
    pending.pop_back();
    if (seen_at(p.x, p.y)) continue;
    int left = p.x, right = p.x;
    for (; open(left - 1, p.y); --left)
      if (left - 1 < box.x1) return false;
    for (; open(right + 1, p.y); ++right)
      if (right + 1 > box.x2) return false;
    for (int cx = left; cx <= right; ++cx) seen_at(cx, p.y) = 1;
    for (const int row : {p.y - 1, p.y + 1}) {
      for (int cx = left; cx <= right; ++cx) {
        if (!open(cx, row)) continue;
        if (row < box.y1 || row > box.y2) return false;
        // One entry for each stretch of open pixels above or below the run.
        if ((cx == left || !open(cx - 1, row)) && !seen_at(cx, row)) pending.push_back({cx, row});
      }
    }
  }
  return true;
}

void fill_within(Painter& g, int x, int y, int border, FillBox box) {
  if (fill_stays_within(g.surface(), x, y, border, box)) g.floodfill(x, y, border);
}

}  // namespace km
