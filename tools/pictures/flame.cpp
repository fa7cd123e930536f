// The flame's heat field: teardrop tongues, round at the foot, pointed and
// bent at the tip, hottest low in the middle.
#include "pictures/flame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace km::pictures {
namespace {

double tongue(double base_x, double base_y, double height, double half_width, double sway, double x, double y) {
  const double t = (base_y - y) / height;  // 0 at the foot, 1 at the tip
  if (t < -0.12 || t > 1.0) return 0.0;
  double hw;
  if (t < 0.2) {
    const double u = (0.2 - t) / 0.32;
    hw = half_width * std::sqrt(std::max(0.0, 1.0 - u * u));
  } else {
    hw = half_width * std::pow(1.0 - (t - 0.2) / 0.8, 1.25);
  }
  if (hw <= 0.0) return 0.0;
  const double centre = base_x + sway * half_width * std::sin(t * std::numbers::pi * 1.3) * t;
  const double across = 1.0 - std::abs(x - centre) / hw;
  if (across <= 0.0) return 0.0;
  const double along = 1.0 - 0.75 * std::max(0.0, t - 0.05);
  return std::clamp(std::sqrt(across) * along, 0.0, 1.0);
}

}  // namespace

double flame_heat(const Flame& f, double x, double y) {
  const double middle = tongue(f.base_x, f.base_y, f.height, f.half_width, f.sway, x, y);
  const double left =
      tongue(f.base_x - f.half_width * 0.7, f.base_y, f.height * 0.6, f.half_width * 0.5, -f.sway * 2.2, x, y);
  const double right =
      tongue(f.base_x + f.half_width * 0.7, f.base_y, f.height * 0.68, f.half_width * 0.5, f.sway * 2.0, x, y);
  return std::max({middle, left * 0.9, right * 0.9});
}

}  // namespace km::pictures
