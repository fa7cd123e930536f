// "4.pbr", the emission screen's picture at (36,85), 227x338 on the white
// panel: a drum boiler in section. Burners fire into the furnace; the gases
// rise past the screens, turn over the top into the convective shaft, give
// their heat to the superheater, economiser and air heater, and leave for
// the stack, with arrows along their path.
#include <algorithm>
#include <cmath>

#include "pictures/art.h"
#include "pictures/flame.h"
#include "pictures/picture_set.h"

namespace km::pictures {
namespace {

constexpr int kOx = 36, kOy = 85;
// Furnace and convective shaft (inside of the walls), screen coordinates.
constexpr int kFx1 = kOx + 40, kFx2 = kOx + 108, kFy1 = kOy + 78, kFy2 = kOy + 282;
constexpr int kCx1 = kOx + 134, kCx2 = kOx + 186, kCy2 = kOy + 262;
constexpr int kHopper = kFy2 - 30;

// Heat of the fire at a point of the furnace: two burners' flames, and the
// glow of the hot gases, fading upwards.
double furnace_heat(int x, int y) {
  const Flame lower{kFx1 + 4.0, kOy + 238.0, 58, 13, 0};
  const Flame upper{kFx1 + 4.0, kOy + 206.0, 52, 12, 0};
  auto lying = [](const Flame& f, double px, double py) {
    // The flames point right, into the furnace: turn the point a quarter turn.
    return flame_heat(Flame{f.base_x, f.base_y, f.height, f.half_width, 0.3}, f.base_x + (f.base_y - py),
                      f.base_y - (px - f.base_x));
  };
  const double flames = std::max(lying(lower, x, y), lying(upper, x, y));
  const double glow = std::clamp(1.0 - (kOy + 250.0 - y) / 190.0, 0.0, 1.0) * 0.32;
  return std::max(flames, glow);
}

int fire_colour(int x, int y, double h) {
  static const std::vector<int> ramp = {8, 6, 4, 12, 14, 15};
  return ramp_colour(x, y, ramp, h);
}

void walls(Painter& g) {
  // The casing: water-wall tubes drawn as a dark outline with light tube lines.
  auto wall = [&](int x1, int y1, int x2, int y2) {
    solid_bar(g, x1, y1, x2, y2, 8);
    g.setcolor(7);
    if (x2 - x1 < y2 - y1) {
      for (int x = x1 + 1; x < x2; x += 2) g.line(x, y1, x, y2);
    } else {
      for (int y = y1 + 1; y < y2; y += 2) g.line(x1, y, x2, y);
    }
  };
  wall(kFx1 - 5, kFy1 - 5, kFx1 - 1, kHopper);     // front wall
  wall(kFx2 + 1, kFy1 + 31, kFx2 + 5, kHopper);    // rear wall below the nose
  wall(kFx2 + 1, kFy1 + 31, kCx1 - 1, kFy1 + 35);  // floor of the horizontal pass
  wall(kFx1 - 5, kFy1 - 5, kCx2 + 5, kFy1 - 1);    // roof over furnace and pass
  wall(kCx2 + 1, kFy1 - 5, kCx2 + 5, kCy2);        // back of the convective shaft
  wall(kCx1 - 5, kFy1 + 31, kCx1 - 1, kCy2);       // front of the convective shaft
  // The furnace's rear wall bends into a nose under the screens.
  g.setfillstyle(SOLID_FILL, 8);
  g.setcolor(3);
  const Point nose[] = {{kFx2 + 1, kFy1 + 44}, {kFx2 - 12, kFy1 + 34}, {kFx2 - 12, kFy1 + 28}, {kFx2 + 1, kFy1 + 28}};
  g.fillpoly(nose);
  // Ash hopper: the walls slope in to the ash outlet.
  const Point left[] = {{kFx1 - 5, kHopper}, {kFx1 - 1, kHopper}, {kFx1 + 22, kFy2}, {kFx1 + 18, kFy2}};
  const Point right[] = {{kFx2 + 5, kHopper}, {kFx2 + 1, kHopper}, {kFx2 - 22, kFy2}, {kFx2 - 18, kFy2}};
  g.fillpoly(left);
  g.fillpoly(right);
  solid_bar(g, kFx1 + 18, kFy2, kFx2 - 18, kFy2 + 8, 8);
  dither_bar(g, kFx1 + 20, kFy2 + 2, kFx2 - 20, kFy2 + 6, 7, 6, 8);
}

void furnace(Painter& g) {
  for (int y = kFy1; y <= kFy2; ++y) {
    // Inside width narrows in the hopper.
    int x1 = kFx1, x2 = kFx2;
    if (y > kHopper) {
      const int in = (y - kHopper) * 22 / (kFy2 - kHopper);
      x1 += in;
      x2 -= in;
    }
    for (int x = x1; x <= x2; ++x) g.putpixel(x, y, fire_colour(x, y, furnace_heat(x, y)));
  }
  // The hot gases leave over the nose into the horizontal pass.
  for (int y = kFy1; y <= kFy1 + 30; ++y)
    for (int x = kFx2; x <= kCx1; ++x) g.putpixel(x, y, fire_colour(x, y, 0.24 - (x - kFx2) * 0.002));
  for (int y = kFy1; y <= kCy2; ++y)
    for (int x = kCx1; x <= kCx2; ++x) {
      const double h = 0.22 - (y - kFy1) * 0.0009;
      g.putpixel(x, y, ramp_colour(x, y, {7, 8, 6, 4}, h * 2.2));
    }
}

void heat_surfaces(Painter& g) {
  // Screen superheater: platens hanging in the furnace outlet.
  for (int i = 0; i < 5; ++i) {
    const int x = kFx2 - 26 + i * 8;
    solid_bar(g, x, kFy1, x + 2, kFy1 + 26, 7);
    g.setcolor(15);
    g.line(x, kFy1, x, kFy1 + 26);
  }
  // Convective superheater, economiser and air heater, top to bottom.
  auto coil = [&](int y1, int y2, int colour, int light) {
    for (int y = y1; y <= y2; y += 6) {
      g.setcolor(colour);
      g.line(kCx1 + 3, y, kCx2 - 3, y);
      g.line(kCx1 + 3, y + 1, kCx2 - 3, y + 1);
      g.setcolor(light);
      g.line(kCx1 + 3, y, kCx2 - 3, y);
      if (y + 6 <= y2) {
        g.setcolor(colour);
        const int bend = ((y - y1) / 6) % 2 == 0 ? kCx2 - 3 : kCx1 + 3;
        g.line(bend, y, bend, y + 6);
      }
    }
  };
  coil(kFy1 + 8, kFy1 + 56, 4, 12);   // superheater
  coil(kFy1 + 82, kFy1 + 124, 1, 9);  // economiser
  // Tubular air heater: vertical tubes between two tube plates.
  solid_bar(g, kCx1, kFy1 + 146, kCx2, kFy1 + 148, 8);
  solid_bar(g, kCx1, kCy2 - 8, kCx2, kCy2 - 6, 8);
  for (int x = kCx1 + 3; x < kCx2 - 1; x += 4) {
    g.setcolor(15);
    g.line(x, kFy1 + 149, x, kCy2 - 9);
    g.setcolor(8);
    g.line(x + 1, kFy1 + 149, x + 1, kCy2 - 9);
  }
}

void drum(Painter& g) {
  const int x1 = kOx + 58, x2 = kOx + 150, y1 = kOy + 34, y2 = kOy + 58;
  // Downcomers from the drum to the bottom of the walls.
  cylinder(g, kFx1 - 16, y2 - 4, kFx1 - 10, kHopper, {8, 7, 15});
  solid_bar(g, kFx1 - 16, kHopper, kFx1 - 6, kHopper + 4, 8);
  // Risers from the wall tops into the drum.
  for (int x = kFx1 + 4; x <= kFx2; x += 12) cylinder(g, x, y2, x + 3, kFy1 - 6, {8, 7, 15});
  cylinder_lying(g, x1 + 6, y1, x2 - 6, y2, {8, 7, 15, 15}, 0.3);
  g.setfillstyle(SOLID_FILL, 7);
  g.setcolor(8);
  for (int x : {x1 + 6, x2 - 6}) {
    g.fillellipse(x, (y1 + y2) / 2, 6, (y2 - y1) / 2);
  }
  cylinder_lying(g, x1 + 6, y1, x2 - 6, y2, {8, 7, 15, 15}, 0.3);
  g.setcolor(8);
  g.line(x1 + 6, y1, x2 - 6, y1);
  g.line(x1 + 6, y2, x2 - 6, y2);
  // Water level glass and steam pipe.
  solid_bar(g, x2 - 22, y1 + 8, x2 - 18, y2 - 6, 9);
  cylinder(g, kOx + 102, kOy + 18, kOx + 107, y1, {8, 7, 15});
  cylinder_lying(g, kOx + 102, kOy + 14, kOx + 190, kOy + 19, {8, 7, 15});
}

void burners(Painter& g) {
  for (int y : {kOy + 206, kOy + 238}) {
    // Burner throat in the front wall, air box and fuel pipe behind it.
    gradient_bar(g, kFx1 - 22, y - 6, kFx1 - 5, y + 6, {8, 7, 15, 7, 8}, true);
    solid_bar(g, kFx1 - 30, y - 9, kFx1 - 22, y + 9, 1);
    raised(g, kFx1 - 30, y - 9, kFx1 - 22, y + 9, 9, 3);
    solid_bar(g, kFx1 - 36, y - 1, kFx1 - 30, y + 1, 6);
  }
  // Air duct feeding both burners.
  solid_bar(g, kFx1 - 28, kOy + 216, kFx1 - 24, kOy + 228, 9);
}

// An arrow along the gas path, from (x1, y1) to (x2, y2), in `colour`.
void arrow(Painter& g, int x1, int y1, int x2, int y2, int colour) {
  thick_line(g, x1, y1, x2, y2, 2.2, colour);
  const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
  const double ux = dx / len, uy = dy / len;
  const Point head[] = {
      {x2 + static_cast<int>(std::lround(ux * 4)), y2 + static_cast<int>(std::lround(uy * 4))},
      {x2 - static_cast<int>(std::lround(ux * 4 - uy * 4)), y2 - static_cast<int>(std::lround(uy * 4 + ux * 4))},
      {x2 - static_cast<int>(std::lround(ux * 4 + uy * 4)), y2 - static_cast<int>(std::lround(uy * 4 - ux * 4))}};
  g.setfillstyle(SOLID_FILL, colour);
  g.setcolor(colour);
  g.fillpoly(head);
}

void gas_path(Painter& g) {
  arrow(g, kFx1 + 40, kOy + 180, kFx1 + 40, kFy1 + 44, 14);
  arrow(g, kFx2 - 6, kFy1 + 12, kCx1 + 12, kFy1 + 12, 14);
  arrow(g, kCx1 + 26, kFy1 + 62, kCx1 + 26, kFy1 + 78, 12);
  arrow(g, kCx1 + 26, kFy1 + 128, kCx1 + 26, kFy1 + 142, 15);
  // The flue to the stack, leaving at the bottom of the shaft.
  gradient_bar(g, kCx1, kCy2 + 1, kCx2 + 5, kCy2 + 20, {8, 7, 15, 7, 8}, true);
  gradient_bar(g, kCx2 + 6, kCy2 + 1, kOx + 222, kCy2 + 20, {8, 7, 15, 7, 8}, true);
  arrow(g, kCx2 - 10, kCy2 + 10, kOx + 214, kCy2 + 10, 3);
}

void labels(Painter& g) {
  auto label = [&](int x, int y, const char* s) { text(g, x, y, s, 3, SMALL_FONT, 4); };
  text_centred(g, kOx + 113, kOy + 0, "КОТЕЛЬНЫЙ АГРЕГАТ", 1, DEFAULT_FONT, 0);
  label(kOx + 152, kOy + 22, "ПАР");
  label(kOx + 154, kOy + 40, "БАРАБАН");
  label(kOx + 2, kOy + 176, "ГОРЕЛКИ");
  label(kOx + 2, kOy + 306, "ТОПКА");
  label(kCx2 + 9, kFy1 + 24, "ПП");
  label(kCx2 + 9, kFy1 + 98, "ВЭ");
  label(kCx2 + 9, kFy1 + 160, "ВП");
  label(kCx1 - 4, kCy2 + 24, "К ДЫМОВОЙ ТРУБЕ");
  // Thin leaders from the furnace label to the fire.
  g.setcolor(8);
  g.line(kOx + 30, kOy + 310, kFx1 + 20, kFy2 - 6);
  g.settextstyle(kBitmapText);
}

void foundation(Painter& g) {
  const int y = kOy + 330;
  g.setcolor(3);
  g.line(kOx + 2, y, kOx + 224, y);
  g.setcolor(8);
  for (int x = kOx + 2; x < kOx + 222; x += 5) g.line(x, y + 5, x + 5, y + 1);
}

}  // namespace

void draw_boiler(Painter& g) {
  furnace(g);
  walls(g);
  heat_surfaces(g);
  drum(g);
  burners(g);
  gas_path(g);
  labels(g);
  foundation(g);
}

}  // namespace km::pictures
