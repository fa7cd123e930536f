#include "charts/pie_fill.h"

#include <algorithm>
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

std::vector<Point> seeds_of_regions_within(const Surface& surface, int border, FillBox box, const PixelTest& allowed,
                                           const PixelTest& wanted) {
  std::vector<Point> seeds;
  box = {std::max(box.x1, 0), std::max(box.y1, 0), std::min(box.x2, kScreenWidth - 1),
         std::min(box.y2, kScreenHeight - 1)};
  if (box.x1 > box.x2 || box.y1 > box.y2) return seeds;
  const auto stop = static_cast<std::uint8_t>(border & 15);
  const int width = box.x2 - box.x1 + 1;
  std::vector<std::uint8_t> seen;  // made when the first region is walked
  auto seen_at = [&](int px, int py) -> std::uint8_t& {
    if (seen.empty()) seen.assign(static_cast<std::size_t>(width) * (box.y2 - box.y1 + 1), 0);
    return seen[static_cast<std::size_t>(py - box.y1) * width + (px - box.x1)];
  };
  std::vector<Point> pending;
  for (int y = box.y1; y <= box.y2; ++y)
    for (int x = box.x1; x <= box.x2; ++x) {
      if (surface.pixel(x, y) == stop || !wanted(x, y) || seen_at(x, y)) continue;
      // Every pixel of the region inside the box, once; a neighbour outside
      // the box (still on the surface) means the fill would leave it.
      bool inside = true;
      const Point seed{x, y};
      seen_at(x, y) = 1;
      pending.assign(1, {x, y});
      while (!pending.empty()) {
        const Point p = pending.back();
        pending.pop_back();
        if (inside && !allowed(p.x, p.y)) inside = false;
        for (const Point n : {Point{p.x - 1, p.y}, Point{p.x + 1, p.y}, Point{p.x, p.y - 1}, Point{p.x, p.y + 1}}) {
          if (!Surface::contains(n.x, n.y) || surface.pixel(n.x, n.y) == stop) continue;
          if (!box.contains(n.x, n.y)) {
            inside = false;
            continue;
          }
          if (seen_at(n.x, n.y)) continue;
          seen_at(n.x, n.y) = 1;
          pending.push_back(n);
        }
      }
      if (inside) seeds.push_back(seed);
    }
  return seeds;
}

void fill_within(Painter& g, int x, int y, int border, FillBox box) {
  if (fill_stays_within(g.surface(), x, y, border, box)) g.floodfill(x, y, border);
}

}  // namespace km
