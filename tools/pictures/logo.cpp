// "karmit.pbr", the program's logo on the desktop, filling (80,65)-(600,430):
// a power station under a sky with its stacks smoking, and below it the
// program's name, its purpose and the invitation to press a key.
#include <cmath>

#include "pictures/art.h"
#include "pictures/picture_set.h"
#include "pictures/plant.h"

namespace km::pictures {
namespace {

constexpr int kOx = 80, kOy = 65;
constexpr int kW = 521, kH = 366;
// The scene window, in screen coordinates.
constexpr int kSx1 = kOx + 10, kSy1 = kOy + 10, kSx2 = kOx + kW - 11, kSy2 = kOy + 246;
constexpr int kHorizon = kSy1 + 176;

void sky_and_ground(Painter& g) {
  gradient_bar(g, kSx1, kSy1, kSx2, kHorizon, {1, 9, 9, 11, 15}, true);
  // Far hills in the haze.
  for (int x = kSx1; x <= kSx2; ++x) {
    const double u = (x - kSx1) / 60.0;
    const int top = kHorizon - 6 - static_cast<int>(5 * std::sin(u) + 3 * std::sin(u * 2.7 + 1));
    for (int y = top; y <= kHorizon; ++y) g.putpixel(x, y, dither_colour(x, y, 11, 5, 6));
  }
  gradient_bar(g, kSx1, kHorizon + 1, kSx2, kSy2, {10, 10, 10, 2}, true);
  // A road running to the station.
  for (int y = kHorizon + 14; y <= kSy2; ++y) {
    const double f = static_cast<double>(y - kHorizon - 14) / (kSy2 - kHorizon - 14);
    const int x1 = kSx1 + 150 - static_cast<int>(f * 120), x2 = kSx1 + 170 - static_cast<int>(f * 40);
    for (int x = x1; x <= x2; ++x) g.putpixel(x, y, dither_colour(x, y, 7, 8, 5));
  }
}

void station(Painter& g) {
  const int ground = kHorizon + 16;
  // Cooling tower on the right, with its steam.
  draw_plume(g, Plume{kSx1 + 430.0, kSy1 + 98.0, 6, 9, 2.5, 9, 2.2, {7, 15, 15, 15}, 0.35});
  draw_cooling_tower(g, kSx1 + 432, kSy1 + 100, ground, 26, 21, 34);
  // Boiler house, tall, and the long turbine hall in front of it.
  draw_building(g, Building{kSx1 + 160, kSy1 + 92, kSx1 + 250, ground, 14, 14, 4, 3});
  draw_building(g, Building{kSx1 + 40, kSy1 + 132, kSx1 + 200, ground, 10, 11, 2, 8});
  // Electrostatic precipitators between the boiler house and the stacks.
  draw_building(g, Building{kSx1 + 268, kSy1 + 128, kSx1 + 306, ground, 8, 7, 1, 2});
  // Two stacks, their smoke drifting right.
  for (const auto& [cx, top] : {std::pair{kSx1 + 326, kSy1 + 30}, std::pair{kSx1 + 362, kSy1 + 44}}) {
    draw_plume(g, Plume{cx + 2.0, top - 1.0, 9, 8, 1.2, 3, 1.75, {8, 7, 15, 15}, 0.7});
    draw_stack(g, Stack{cx, top, ground, 4.5, 8.5, 13});
  }
  // Ducts from the precipitators to the stacks' feet.
  gradient_bar(g, kSx1 + 306, ground - 16, kSx1 + 356, ground - 9, {8, 7, 15, 7, 8}, true);
  // Trees in front of the site.
  for (const auto& [x, r] : {std::pair{kSx1 + 14, 9}, std::pair{kSx1 + 30, 12}, std::pair{kSx1 + 226, 8},
                             std::pair{kSx1 + 470, 10}, std::pair{kSx1 + 488, 7}}) {
    solid_bar(g, x - 1, ground - 4, x + 1, ground + 6, 6);
    shaded_disc(g, x, ground - 4 - r, r, {0, 2, 2, 10, 10});
  }
  // A fence line along the site.
  g.setcolor(8);
  g.setlinestyle(DOTTED_LINE, 0xCCCC, 1);
  g.line(kSx1 + 20, ground + 3, kSx2 - 20, ground + 3);
  g.setlinestyle(SOLID_LINE, 0xFFFF, 1);
}

// Grey surroundings, repainted after the scene so that smoke cannot spill
// out of its window; then the window's sunken edge.
void surroundings(Painter& g) {
  solid_bar(g, kOx, kOy, kOx + kW - 1, kSy1 - 1, 7);
  solid_bar(g, kOx, kSy2 + 1, kOx + kW - 1, kOy + kH - 1, 7);
  solid_bar(g, kOx, kSy1, kSx1 - 1, kSy2, 7);
  solid_bar(g, kSx2 + 1, kSy1, kOx + kW - 1, kSy2, 7);
  raised(g, kOx, kOy, kOx + kW - 1, kOy + kH - 1, 15, 3);
  raised(g, kOx + 1, kOy + 1, kOx + kW - 2, kOy + kH - 2, 7, 8);
  raised(g, kSx1 - 1, kSy1 - 1, kSx2 + 1, kSy2 + 1, 8, 15);
  raised(g, kSx1 - 2, kSy1 - 2, kSx2 + 2, kSy2 + 2, 3, 7);
}

void titles(Painter& g) {
  LetteringStyle name;
  name.height = 50;
  name.stroke = 9;
  name.face = 4;
  name.highlight = 12;
  name.shadow = 8;
  name.shadow_offset = 3;
  const int cx = kOx + kW / 2;
  const int top = kSy2 + 12;
  lettering(g, cx - lettering_width("КАРМИТАС", name) / 2, top, "КАРМИТАС", name);

  const int line1 = top + 62;
  text_centred(g, cx, line1, "РАСЧЕТ ВЫБРОСОВ ВРЕДНЫХ ВЕЩЕСТВ КОТЕЛЬНЫМИ АГРЕГАТАМИ", 3, SMALL_FONT, 4);
  text_centred(g, cx, line1 + 14, "И ИХ РАССЕИВАНИЯ В АТМОСФЕРЕ", 3, SMALL_FONT, 4);
  // Etched rule, then the version and the invitation.
  g.setcolor(8);
  g.line(kSx1 + 20, kOy + kH - 22, kSx2 - 20, kOy + kH - 22);
  g.setcolor(15);
  g.line(kSx1 + 21, kOy + kH - 21, kSx2 - 19, kOy + kH - 21);
  text(g, kSx1 + 24, kOy + kH - 16, "ВЕРСИЯ 1.00", 8, SMALL_FONT, 4);
  const char* press = "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ";
  text(g, kSx2 - 24 - text_width(g, press, SMALL_FONT, 4), kOy + kH - 16, press, 1, SMALL_FONT, 4);
  g.settextstyle(kBitmapText);
}

}  // namespace

void draw_logo(Painter& g) {
  sky_and_ground(g);
  station(g);
  surroundings(g);
  titles(g);
}

}  // namespace km::pictures
