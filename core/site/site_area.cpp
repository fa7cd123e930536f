/*
 * Replaces a rectangular source by a grid of equal point sources and picks how fine that grid must
 * be for one receptor. The rectangle's centre line and normal come from the source's end points, a
 * first grid is sized by the receptor's distance, and each finer grid is compared with the one
 * before it through the term's summed values at trial winds. The caller then passes the chosen
 * split to elementary_points with the same source and divides the term's cm by the number of
 * points, as spread_value does here.
 */
#include "core/site/site_area.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/site/site_field.h"

namespace km::site {
namespace {

// The first cells are this share of the receptor's distance.
constexpr double kCellPerDistance = 0.05;
// The directions the split is checked at, besides the bearing to the centre.
constexpr int kCheckedDirections = 16;
// As the field's sums: beyond this ty a point's part is not computed.
constexpr double kNegligibleTy = 4;

struct Rectangle {
  double cx = 0, cy = 0;  // centre
  double ax = 0, ay = 0;  // the centre line, from its start to its end
  double nx = 0, ny = 1;  // unit normal to it
  double length = 0, width = 0;
};

Rectangle rectangle_of(const Source& s) {
  Rectangle r;
  r.cx = (s.x1 + s.x2) / 2;
  r.cy = (s.y1 + s.y2) / 2;
  r.ax = s.x2 - s.x1;
  r.ay = s.y2 - s.y1;
  r.length = std::hypot(r.ax, r.ay);
  // A source of zero length keeps the default normal (0, 1), which avoids dividing by zero; its
  // width then lies along y.
  if (r.length > 0) {
    r.nx = -r.ay / r.length;
    r.ny = r.ax / r.length;
  }
  r.width = s.width;
  return r;
}

// A side of no size needs one cell. A zero cell, for a receptor at the centre, gives the most
// cells instead of a division by zero.
int cells_for(double size, double cell) {
  if (!(size > 0)) return 1;
  if (!(cell > 0)) return kMostSplitAlong;
  return static_cast<int>(std::clamp(std::ceil(size / cell), 1.0, static_cast<double>(kMostSplitAlong)));
}

// Doubles each side that has a size, then halves the larger count until the total fits. From 64 ×
// 64 it tries 128 × 128, cuts back to 64 × 128, then to 64 × 64: the unchanged split tells
// area_split to stop.
AreaSplit finer(AreaSplit s, const Rectangle& r) {
  AreaSplit f{r.length > 0 ? std::min(2 * s.along, kMostSplitAlong) : 1,
              r.width > 0 ? std::min(2 * s.across, kMostSplitAlong) : 1};
  while (f.along * f.across > kMostSplitPoints) {
    if (f.along >= f.across)
      f.along = std::max(1, f.along / 2);
    else
      f.across = std::max(1, f.across / 2);
  }
  return f;
}

// A wind's direction downwind.
struct Downwind {
  double ex = 0, ey = 0;
};
Downwind downwind_of(double from) {
  const double a = from * std::numbers::pi / 180;
  return Downwind{-std::sin(a), -std::cos(a)};
}

// A term's factors at one wind speed.
struct AtSpeed {
  double r = 0, xmu = 0, uy = 0;
};
AtSpeed at_speed(const Term& t, double u) {
  const double q = u / t.um;
  return AtSpeed{r_factor(q), p_factor(q) * t.xm, std::fmin(u, 5.0)};
}

// The receptor's offsets from each point.
std::vector<ElementaryPoint> offsets_from(const std::vector<ElementaryPoint>& points, double px, double py) {
  std::vector<ElementaryPoint> out;
  out.reserve(points.size());
  for (const ElementaryPoint& p : points) out.push_back(ElementaryPoint{px - p.x, py - p.y});
  return out;
}

// The term spread over the points (the receptor's offsets from them), for one wind.
double spread_value(const std::vector<ElementaryPoint>& offsets, const Term& t, Downwind wind, AtSpeed speed,
                    Method method) {
  const double ex = wind.ex, ey = wind.ey;
  // Each point carries an equal share of cm, so sums from different splits are comparable.
  const double cmu = t.cm / static_cast<double>(offsets.size()) * speed.r;
  const double xmu = speed.xmu, uy = speed.uy;
  double sum = 0;
  for (const ElementaryPoint& d : offsets) {
    const double x = d.x * ex + d.y * ey;
    const double y = d.x * ey - d.y * ex;
    // Upwind points go first, so x is above zero in the divisions below; the ty limit is
    // multiplied out by x².
    if (!(x > 0) || uy * y * y > kNegligibleTy * x * x) continue;
    sum += cmu * s1_factor(x / xmu, t.F, t.H, method) * s2_factor(uy * y * y / (x * x));
  }
  return sum;
}

}  // namespace

std::vector<ElementaryPoint> elementary_points(const Source& source, AreaSplit split) {
  const Rectangle r = rectangle_of(source);
  std::vector<ElementaryPoint> points;
  points.reserve(static_cast<std::size_t>(split.along) * static_cast<std::size_t>(split.across));
  for (int i = 0; i < split.along; ++i) {
    // A fraction of the whole centre line, from its middle: 4 cells give −0.375, −0.125, 0.125 and
    // 0.375. Across, s is in the width's own unit because the normal has unit length.
    const double t = (i + 0.5) / split.along - 0.5;
    for (int j = 0; j < split.across; ++j) {
      const double s = ((j + 0.5) / split.across - 0.5) * r.width;
      points.push_back(ElementaryPoint{r.cx + r.ax * t + r.nx * s, r.cy + r.ay * t + r.ny * s});
    }
  }
  return points;
}

AreaSplit area_split(const Source& source, const Term& term, double px, double py, double u_lo, double u_hi,
                     Method method, double tolerance) {
  const Rectangle r = rectangle_of(source);
  const double distance = std::hypot(px - r.cx, py - r.cy);
  const double cell = kCellPerDistance * distance;
  // For a 100 × 20 rectangle and a receptor 200 from its centre, the cell is 10 and the first
  // split 10 × 2.
  AreaSplit split{cells_for(r.length, cell), cells_for(r.width, cell)};
  while (split.along * split.across > kMostSplitPoints)
    split = AreaSplit{std::max(1, split.along / 2), std::max(1, split.across / 2)};

  // The fixed directions' vectors worked out once.
  static const std::array<Downwind, kCheckedDirections> kFixed = [] {
    std::array<Downwind, kCheckedDirections> out;
    for (int k = 0; k < kCheckedDirections; ++k) out[k] = downwind_of(360.0 * k / kCheckedDirections);
    return out;
  }();
  std::vector<Downwind> directions(kFixed.begin(), kFixed.end());
  if (distance > 0) directions.push_back(downwind_of(std::atan2(r.cx - px, r.cy - py) * 180 / std::numbers::pi + 180));
  // u_lo must not exceed u_hi, as std::clamp requires.
  const AtSpeed speeds[] = {at_speed(term, std::clamp(term.um, u_lo, u_hi)), at_speed(term, u_hi)};

  std::vector<ElementaryPoint> offsets = offsets_from(elementary_points(source, split), px, py);
  for (;;) {
    const AreaSplit next = finer(split, r);
    if (next.along == split.along && next.across == split.across) return split;
    std::vector<ElementaryPoint> finer_offsets = offsets_from(elementary_points(source, next), px, py);
    double largest = 0, change = 0;
    for (const Downwind& from : directions)
      for (const AtSpeed& u : speeds) {
        const double now = spread_value(offsets, term, from, u, method);
        const double then = spread_value(finer_offsets, term, from, u, method);
        largest = std::max(largest, then);
        change = std::max(change, std::abs(then - now));
      }
    // The coarser split is kept, since refining it changed too little. With "<=", a receptor that
    // none of the trial winds reaches (0 <= 0) stops at once.
    if (change <= tolerance * largest) return split;
    split = next;
    offsets = std::move(finer_offsets);
  }
}

}  // namespace km::site
