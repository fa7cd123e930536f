// Filled polygons: a scanline fill of the interior, then the outline.
//
// Pixel rule: pixel (x, y) is inside when its centre (x, y) lies inside the
// polygon by the even-odd rule, where an edge covers the rows
// ymin <= y < ymax and a span covers the columns xl <= x < xr. Both
// intervals are half-open, so polygons that share an edge split its pixels
// between them with neither gaps nor double coverage.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/polygon_fill.h"

namespace km {
namespace {

struct Edge {
  std::int64_t x0, y0, x1, y1;  // oriented downwards: y0 < y1
};

std::int64_t ceil_div(std::int64_t num, std::int64_t den) {  // den > 0
  return num >= 0 ? (num + den - 1) / den : -((-num) / den);
}

// First column at or right of the edge on row y, exact in integers; the
// same edge gives the same answer whichever polygon it belongs to.
std::int64_t crossing(const Edge& e, std::int64_t y) {
  return ceil_div(e.x0 * (e.y1 - e.y0) + (y - e.y0) * (e.x1 - e.x0), e.y1 - e.y0);
}

}  // namespace

void fill_polygon_interior(Surface& surface, const FillStyle& style, std::span<const Point> points) {
  std::vector<Edge> edges;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point a = points[i], b = points[(i + 1) % points.size()];
    if (a.y == b.y) continue;  // horizontal edges cover no row
    if (a.y < b.y)
      edges.push_back({a.x, a.y, b.x, b.y});
    else
      edges.push_back({b.x, b.y, a.x, a.y});
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });

  std::int64_t top = edges.front().y0, bottom = top;
  for (const Edge& e : edges) bottom = std::max(bottom, e.y1);
  top = std::max<std::int64_t>(top, 0);
  bottom = std::min<std::int64_t>(bottom, kScreenHeight);

  std::vector<const Edge*> active;
  std::vector<std::int64_t> xs;
  std::size_t next = 0;
  for (std::int64_t y = top; y < bottom; ++y) {
    while (next < edges.size() && edges[next].y0 <= y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
    xs.clear();
    for (const Edge* e : active)
      if (e->y0 <= y) xs.push_back(crossing(*e, y));
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
      const std::int64_t x0 = std::max<std::int64_t>(xs[i], 0);
      const std::int64_t x1 = std::min<std::int64_t>(xs[i + 1] - 1, kScreenWidth - 1);
      if (x0 <= x1) style.fill_span(surface, static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1));
    }
  }
}

void Painter::fillpoly(std::span<const Point> points) {
  if (points.empty()) return;
  if (points.size() >= 3) fill_polygon_interior(surface_, FillStyle(state_.fill_pattern, state_.fill_colour), points);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point a = points[i], b = points[(i + 1) % points.size()];
    line(a.x, a.y, b.x, b.y);
  }
}

}  // namespace km
