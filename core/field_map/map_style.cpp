/*
 * Settles where a site sits on the printed page and how its levels are coloured and written.
 * fit_map_view gathers the site's extent, gets a scale from map_scale_denominator and derives the
 * offsets that MapView needs to turn metres into points. The other functions work from their
 * arguments alone.
 */
#include "core/field_map/map_style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "core/text/number_text.h"

namespace km {

// The tolerance accepts a level that rounding left beside 1, such as the sum of ten 0.1s.
bool is_limit_level(double level) { return std::abs(level - 1) < 1e-12; }

namespace {

// A share from 10 up to 0.1, so that a label stays short.
std::string large_share_text(double share) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f", share);
  return text;
}

}  // namespace

// A ramp of falling lightness (viridis' from its light green to its dark
// violet): each next level darker, in colour and in grey alike.
MapColour map_level_colour(std::size_t rank, std::size_t count, double level) {
  static constexpr MapColour kRamp[] = {{0.60, 0.82, 0.24}, {0.29, 0.76, 0.43}, {0.13, 0.57, 0.55},
                                        {0.19, 0.41, 0.56}, {0.25, 0.24, 0.52}, {0.27, 0.00, 0.33}};
  if (is_limit_level(level)) return kLimitColour;
  const int n = static_cast<int>(std::size(kRamp));
  // Rank 1 of 3 gives t = 0.5 and at = 2.5, halfway between the third and fourth colours. A lone
  // level takes the darkest, which also avoids dividing by zero.
  const double t = count > 1 ? static_cast<double>(std::min(rank, count - 1)) / static_cast<double>(count - 1) : 1;
  const double at = t * (n - 1);
  // At t = 1, at is 5; holding k to 4 gives f = 1 and keeps k + 1 inside the ramp.
  const int k = std::min(static_cast<int>(at), n - 2);
  const double f = at - k;
  return {kRamp[k].r + (kRamp[k + 1].r - kRamp[k].r) * f, kRamp[k].g + (kRamp[k + 1].g - kRamp[k].g) * f,
          kRamp[k].b + (kRamp[k + 1].b - kRamp[k].b) * f};
}

namespace {

constexpr double kMetresPerPoint = 0.0254 / 72;

}  // namespace

double map_scale_denominator(double width, double height, std::optional<double> asked) {
  if (asked && *asked > 0 && std::isfinite(*asked)) return *asked;
  const double frame_w = (kMapFrame.right - kMapFrame.left) * kMetresPerPoint;
  const double frame_h = (kMapFrame.bottom - kMapFrame.top) * kMetresPerPoint;
  // The tighter side decides: 1000 m by 500 m needs about 5062, so 1:5000 is passed over for 1:10
  // 000.
  const double needed = std::max(width / frame_w, height / frame_h);
  for (double d : kMapScales)
    if (needed <= d) return d;
  // The 1e12 cap ends the loop even for a NaN extent, which compares false with every scale.
  for (double power = 1e5;; power *= 10)
    for (double m : {2.0, 5.0, 10.0})
      if (needed <= m * power || m * power >= 1e12) return m * power;
}

std::string map_scale_text(double denominator) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.0f", std::isfinite(denominator) ? std::max(denominator, 1.0) : 1.0);
  std::string grouped;
  const std::string d = digits;
  for (std::size_t k = 0; k < d.size(); ++k) {
    if (k > 0 && (d.size() - k) % 3 == 0) grouped += ' ';
    grouped += d[k];
  }
  return "М 1:" + grouped;
}

MapView fit_map_view(const SiteMap& site) {
  double x0 = site.grid.x0, x1 = site.grid.x_max(), y0 = site.grid.y0, y1 = site.grid.y_max();
  const auto include = [&](double x, double y) {
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  };
  for (const MapSource& s : site.sources) include(s.x, s.y);
  for (const MapControlPoint& p : site.points) include(p.x, p.y);
  for (const PlanePoint& p : site.boundary) include(p.x, p.y);
  for (const MapZone& z : site.zones)
    for (const PlanePoint& p : z.polygon) include(p.x, p.y);
  // The 1 m floor keeps a one-point site from having zero extent. The margin counts when the scale
  // is chosen.
  const double pad = 0.03 * std::max({x1 - x0, y1 - y0, 1.0});
  x0 -= pad, x1 += pad, y0 -= pad, y1 += pad;
  const double fw = kMapFrame.right - kMapFrame.left, fh = kMapFrame.bottom - kMapFrame.top;
  MapView v;
  v.denominator = map_scale_denominator(x1 - x0, y1 - y0, site.scale);
  v.scale = 1 / (v.denominator * kMetresPerPoint);
  v.x_min = (x0 + x1) / 2 - fw / v.scale / 2;
  v.y_max = (y0 + y1) / 2 + fh / v.scale / 2;
  return v;
}

std::string map_share_text(double share) {
  if (!std::isfinite(share)) return "—";
  if (share != 0 && std::abs(share) < 0.001) return "<0.001";
  if (std::abs(share) < 10) return rounded_short(share, Rounded::Share);
  std::string t = large_share_text(share);
  // 20.0 loses its zero, then its point, and stops there, so the zero of 20 stays.
  while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) {
    const bool point = t.back() == '.';
    t.pop_back();
    if (point) break;
  }
  return t;
}

double nice_length(double limit) {
  if (!(limit > 0)) return 1;
  // For 300 the power is 100: 500 is too long, 200 fits.
  const double power = std::pow(10.0, std::floor(std::log10(limit)));
  for (double m : {5.0, 2.0, 1.0})
    if (m * power <= limit) return m * power;
  return power;
}

}  // namespace km
