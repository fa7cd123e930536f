// Elliptical arcs and filled ellipses.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "platform/arc_raster.h"
#include "platform/fill_style.h"

namespace km {
namespace {

bool adjacent(Point a, Point b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

// Screen coordinates are 16-bit; larger radii are taken as the largest.
int clamp_radius(int r) { return std::min(std::abs(static_cast<long long>(r)), 32767LL); }

}  // namespace

ArcSpan normalise_arc(int stangle, int endangle) {
  const long long start = ((static_cast<long long>(stangle) % 360) + 360) % 360;
  long long end = static_cast<long long>(endangle) - (static_cast<long long>(stangle) - start);
  // A start after the end wraps through 360; more than a full turn is a
  // full turn from the start.
  if (end < start) end += ((start - end + 359) / 360) * 360;
  end = std::min(end, start + 360);
  return {static_cast<int>(start), static_cast<int>(end)};
}

Point arc_point(int x, int y, int rx, int ry, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  return {x + static_cast<int>(std::lround(rx * std::cos(a))), y - static_cast<int>(std::lround(ry * std::sin(a)))};
}

std::vector<Point> arc_pixels(int x, int y, ArcSpan span, int rx, int ry) {
  rx = clamp_radius(rx);
  ry = clamp_radius(ry);
  // Steps of at most one pixel along either axis before rounding, so that
  // consecutive samples are neighbours.
  const double turn = (span.end - span.start) * std::numbers::pi / 180.0;
  const double wanted = std::ceil(turn * std::max({rx, ry, 1}));
  const long long steps = std::clamp<long long>(static_cast<long long>(wanted), 1, 1 << 18);

  std::vector<Point> raw;
  raw.reserve(static_cast<std::size_t>(steps) + 1);
  auto add = [&raw](Point p) {
    if (raw.empty() || !(raw.back() == p)) raw.push_back(p);
  };
  for (long long k = 0; k <= steps; ++k) {
    const double degrees = span.start + static_cast<double>(span.end - span.start) * static_cast<double>(k) /
                                            static_cast<double>(steps);
    const Point p = arc_point(x, y, rx, ry, degrees);
    if (!raw.empty() && !adjacent(raw.back(), p)) {
      // Rounding can leave a diagonal gap of two pixels: bridge it.
      const Point from = raw.back();
      const int n = std::max(std::abs(p.x - from.x), std::abs(p.y - from.y));
      for (int i = 1; i < n; ++i)
        add({from.x + static_cast<int>(std::lround(static_cast<double>(p.x - from.x) * i / n)),
             from.y + static_cast<int>(std::lround(static_cast<double>(p.y - from.y) * i / n))});
    }
    add(p);
  }

  // Thin the chain: a pixel whose neighbours in the chain touch each other
  // only thickens the corner of a staircase.
  std::vector<Point> thin;
  thin.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const bool inner = i > 0 && i + 1 < raw.size();
    if (inner && adjacent(thin.back(), raw[i + 1]) && !(thin.back() == raw[i + 1])) continue;
    thin.push_back(raw[i]);
  }
  return thin;
}

// Arcs are drawn solid whatever the line style.
void Painter::ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
  const ArcSpan span = normalise_arc(stangle, endangle);
  const auto colour = static_cast<std::uint8_t>(state_.colour);
  for (Point p : arc_pixels(x, y, span, xradius, yradius)) surface_.set_pixel(p.x, p.y, colour);
  const int rx = clamp_radius(xradius), ry = clamp_radius(yradius);
  const Point start = arc_point(x, y, rx, ry, span.start);
  const Point end = arc_point(x, y, rx, ry, span.end);
  arc_ = {x, y, start.x, start.y, end.x, end.y};
}

// The interior is every pixel between the outline's leftmost and rightmost
// pixels of each row, so it never reaches past the outline.
void Painter::fillellipse(int x, int y, int xradius, int yradius) {
  const std::vector<Point> outline = arc_pixels(x, y, {0, 360}, xradius, yradius);
  const int ry = clamp_radius(yradius);
  std::vector<int> left(static_cast<std::size_t>(2 * ry + 1), std::numeric_limits<int>::max());
  std::vector<int> right(left.size(), std::numeric_limits<int>::min());
  for (Point p : outline) {
    const auto r = static_cast<std::size_t>(p.y - (y - ry));
    left[r] = std::min(left[r], p.x);
    right[r] = std::max(right[r], p.x);
  }
  const FillStyle style(state_.fill_pattern, state_.fill_colour);
  for (std::size_t r = 0; r < left.size(); ++r) {
    const int row = y - ry + static_cast<int>(r);
    if (row < 0 || row >= kScreenHeight || left[r] > right[r]) continue;
    style.fill_span(surface_, row, std::max(left[r], 0), std::min(right[r], kScreenWidth - 1));
  }
  const auto colour = static_cast<std::uint8_t>(state_.colour);
  for (Point p : outline) surface_.set_pixel(p.x, p.y, colour);
}

}  // namespace km
