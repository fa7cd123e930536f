// A flame as a field of heat: 0 outside, rising to 1 in its white core.
#pragma once

namespace km::pictures {

struct Flame {
  double base_x, base_y;  // middle of the flame's foot
  double height, half_width;
  double sway = 0.25;  // sideways bend of the tip, in half-widths
};

// Heat at (x, y) of a flame with three tongues (the tallest in the middle).
double flame_heat(const Flame& flame, double x, double y);

}  // namespace km::pictures
