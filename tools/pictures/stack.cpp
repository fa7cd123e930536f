// "5.pbr", the dispersion screen's picture at (70,100), 193x323 on the white
// panel: a stack whose plume the wind carries off and spreads, and under it
// the ground-level concentration with its maximum Cm at the distance Xm.
#include <algorithm>
#include <cmath>

#include "pictures/art.h"
#include "pictures/picture_set.h"
#include "pictures/plant.h"

namespace km::pictures {
namespace {

constexpr int kOx = 70, kOy = 100;
constexpr int kRight = kOx + 192;
constexpr int kGround = kOy + 262;
constexpr int kStackX = kOx + 26, kMouth = kOy + 70;

// Height of the plume's axis above the ground line at x: it rises from the
// mouth and levels off.
double plume_axis(double x) {
  const double d = std::max(0.0, x - kStackX);
  return kMouth - 14.0 * (1.0 - std::exp(-d / 30.0));
}
double plume_spread(double x) { return 3.0 + 0.30 * std::pow(std::max(0.0, x - kStackX), 0.92); }

void plume(Painter& g) {
  for (int x = kStackX + 3; x <= kRight - 2; ++x) {
    const double axis = plume_axis(x), spread = plume_spread(x);
    const double fade = 1.0 - 0.55 * (x - kStackX) / static_cast<double>(kRight - kStackX);
    for (int y = static_cast<int>(axis - 2.5 * spread); y <= static_cast<int>(axis + 2.5 * spread); ++y) {
      if (y >= kGround - 1 || y < kOy + 36) continue;
      const double u = (y - axis) / spread;
      const double density = std::exp(-u * u / 2.0) * fade;
      if (density < 0.06) continue;
      g.putpixel(x, y, ramp_colour(x, y, {15, 7, 8}, density * 1.05));
    }
  }
  draw_plume(g, Plume{kStackX + 2.0, kMouth - 1.0, 4, 6, 1.4, 3, 1.4, {8, 7, 7, 15}, 0.0});
}

void ground(Painter& g) {
  gradient_bar(g, kOx + 2, kGround, kRight, kGround + 5, {10, 2}, true);
  g.setcolor(6);
  for (int x = kOx + 2; x < kRight - 4; x += 6) g.line(x, kGround + 11, x + 5, kGround + 6);
  g.setcolor(3);
  g.line(kOx + 2, kGround, kRight, kGround);
}

// The ground-level concentration along the wind: zero at the stack, a maximum
// Cm at Xm, a long tail downwind.
void concentration(Painter& g) {
  const int base = kGround - 2;
  const double xm = 92.0, height = 44.0;
  int px = -1, py = -1;
  for (int x = kStackX; x <= kRight - 4; ++x) {
    const double s = (x - kStackX) / xm;
    const double c = s <= 0 ? 0.0 : std::pow(s, 2.2) * std::exp(2.2 * (1.0 - s));
    const int y = base - static_cast<int>(std::lround(height * c));
    if (px >= 0) thick_line(g, px, py, x, y, 2.0, 4);
    px = x;
    py = y;
  }
  const int mx = kStackX + static_cast<int>(xm), my = base - static_cast<int>(height);
  g.setcolor(8);
  g.setlinestyle(DOTTED_LINE, 0xCCCC, 1);
  g.line(mx, my + 3, mx, kGround);
  g.line(kStackX + 12, my, mx - 3, my);
  g.setlinestyle(SOLID_LINE, 0xFFFF, 1);
  text(g, mx - 6, kGround + 14, "Xm", 3, SMALL_FONT, 4);
  text(g, kStackX + 14, my - 12, "Cm", 4, SMALL_FONT, 4);
}

void wind(Painter& g) {
  const int y = kOy + 26;
  thick_line(g, kOx + 90, y, kOx + 160, y, 2.0, 1);
  const Point head[] = {{kOx + 168, y}, {kOx + 158, y - 5}, {kOx + 158, y + 5}};
  g.setfillstyle(SOLID_FILL, 1);
  g.setcolor(1);
  g.fillpoly(head);
  text(g, kOx + 50, y - 5, "ВЕТЕР", 1, SMALL_FONT, 4);
  text(g, kOx + 174, y - 5, "U", 1, SMALL_FONT, 4);
}

// Height of the stack as a dimension line on its left.
void stack_height(Painter& g) {
  const int x = kOx + 8;
  g.setcolor(3);
  g.line(x, kMouth, x, kGround);
  g.line(x - 3, kMouth, x + 8, kMouth);
  for (int y : {kMouth, kGround}) {
    const int d = y == kMouth ? 1 : -1;
    g.line(x, y, x - 2, y + 4 * d);
    g.line(x, y, x + 2, y + 4 * d);
  }
  solid_bar(g, x - 3, (kMouth + kGround) / 2 - 6, x + 4, (kMouth + kGround) / 2 + 6, 15);
  text(g, x - 3, (kMouth + kGround) / 2 - 4, "H", 3, SMALL_FONT, 4);
}

}  // namespace

void draw_stack(Painter& g) {
  text_centred(g, kOx + 96, kOy + 0, "ДЫМОВАЯ ТРУБА", 1, DEFAULT_FONT, 0);
  plume(g);
  wind(g);
  ground(g);
  concentration(g);
  draw_stack(g, Stack{kStackX, kMouth, kGround, 5, 10, 16});
  stack_height(g);
  g.settextstyle(kBitmapText);
}

}  // namespace km::pictures
