/*
 * Holds the choices the printed maps share: page placement, isoline colours, share texts and round
 * lengths. fit_map_view gives the transform that the drawing code then uses for every point, and
 * the colour function needs the same lowest and highest level for a whole map, or equal levels
 * would differ in colour.
 */
#include "core/field_map/map_style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace km {

bool is_limit_level(double level) { return std::abs(level - 1) < 1e-12; }

namespace {

std::string fixed_text(double share) {
  char text[48];
  std::snprintf(text, sizeof text, std::abs(share) < 10 ? "%.3f" : "%.1f", share);
  return text;
}

}  // namespace

// Levels below 1 ПДК run from blue through green to orange, the level 1 is
// red, and those above it dark red to purple.
MapColour map_level_colour(double level, double lowest, double highest) {
  static constexpr MapColour kBelow[] = {
      {0.10, 0.35, 0.85}, {0.05, 0.60, 0.75}, {0.15, 0.62, 0.20}, {0.85, 0.65, 0.05}, {0.95, 0.45, 0.05}};
  static constexpr MapColour kOne = {0.88, 0.05, 0.05};
  static constexpr MapColour kAbove[] = {{0.70, 0.00, 0.15}, {0.55, 0.00, 0.45}, {0.35, 0.00, 0.55}};
  const auto along = [](const auto& ramp, double t) {
    const int n = static_cast<int>(std::size(ramp));
    const double at = std::clamp(t, 0.0, 1.0) * (n - 1);
    // k stops at the last but one colour so that k + 1 exists; t = 1 then gives f = 1, the last
    // colour itself.
    const int k = std::min(static_cast<int>(at), n - 2);
    const double f = at - k;
    return MapColour{ramp[k].r + (ramp[k + 1].r - ramp[k].r) * f, ramp[k].g + (ramp[k + 1].g - ramp[k].g) * f,
                     ramp[k].b + (ramp[k + 1].b - ramp[k].b) * f};
  };
  if (is_limit_level(level)) return kOne;
  if (level < 1) {
    // The position is logarithmic: with a lowest level of 0.05, level 0.1 gives t of about 0.23.
    // When lowest is 1 or more, low is not negative and t is 0, which avoids dividing by zero.
    const double low = std::log(std::max(lowest, 1e-6)), t = low < 0 ? (std::log(level) - low) / -low : 0;
    return along(kBelow, t);
  }
  // The floor just above 1 keeps high positive for the division.
  const double high = std::log(std::max(highest, 1.0 + 1e-6));
  return along(kAbove, std::log(level) / high);
}

MapView fit_map_view(const SiteMap& site) {
  double x0 = site.grid.x0, x1 = site.grid.x_max(), y0 = site.grid.y0, y1 = site.grid.y_max();
  const auto include = [&](double x, double y) {
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  };
  for (const MapSource& s : site.sources) include(s.x, s.y);
  for (const MapControlPoint& p : site.points) include(p.x, p.y);
  for (const PlanePoint& p : site.boundary) include(p.x, p.y);
  // The floor of 1 metre keeps the extent from being zero when everything lies at one point.
  const double pad = 0.03 * std::max({x1 - x0, y1 - y0, 1.0});
  x0 -= pad, x1 += pad, y0 -= pad, y1 += pad;
  const double fw = kMapFrame.right - kMapFrame.left, fh = kMapFrame.bottom - kMapFrame.top;
  MapView v;
  // The smaller scale fits both axes, and the spare length of the other axis is split evenly. A
  // padded square of 1060 m is limited by the height of 538 points, leaving about 21.7 m spare on
  // the left and right.
  v.scale = std::min(fw / (x1 - x0), fh / (y1 - y0));
  v.x_min = x0 - (fw / v.scale - (x1 - x0)) / 2;
  v.y_max = y1 + (fh / v.scale - (y1 - y0)) / 2;
  return v;
}

std::string map_share_text(double share) {
  if (!std::isfinite(share)) return "—";
  if (share != 0 && std::abs(share) < 0.001) return "<0.001";
  std::string t = fixed_text(share);
  // Zeros are removed only while a point remains: 0.250 becomes 0.25, and 10.0 becomes 10, not 1.
  while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) {
    const bool point = t.back() == '.';
    t.pop_back();
    if (point) break;
  }
  return t;
}

double nice_length(double limit) {
  if (!(limit > 0)) return 1;
  const double power = std::pow(10.0, std::floor(std::log10(limit)));
  // For a limit of 270 the power is 100; 500 is too long, so the result is 200.
  for (double m : {5.0, 2.0, 1.0})
    if (m * power <= limit) return m * power;
  return power;
}

}  // namespace km
