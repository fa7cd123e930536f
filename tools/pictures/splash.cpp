// "ruvo.pbr", the start-up splash at (80,120), 480x240: a flame inside a
// ring, the program's name in large letters and its purpose. Only colours
// 2, 3 and 5 on black: the start-up fade brings up exactly those three
// (5 as red, 2 as green, 3 as grey to white).
#include "pictures/art.h"
#include "pictures/flame.h"
#include "pictures/picture_set.h"

#include <cmath>

namespace km::pictures {
namespace {

constexpr int kBlack = 0, kGreen = 2, kWhite = 3, kRed = 5;

void emblem(Painter& g, int cx, int cy) {
  // Ring: a thick green circle with a thin one inside it.
  for (int y = cy - 62; y <= cy + 62; ++y)
    for (int x = cx - 62; x <= cx + 62; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d >= 54 && d <= 59) g.putpixel(x, y, kGreen);
      if (d >= 49.5 && d <= 51) g.putpixel(x, y, dither_colour(x, y, kBlack, kGreen, 8));
    }
  // Burner below the flame: a white nozzle block, glowing red at its mouth.
  solid_bar(g, cx - 22, cy + 24, cx + 22, cy + 30, kWhite);
  solid_bar(g, cx - 16, cy + 31, cx + 16, cy + 36, kWhite);
  dither_bar(g, cx - 22, cy + 22, cx + 22, cy + 23, kBlack, kRed, 10);
  // The flame itself, shaded by its heat.
  const Flame flame{static_cast<double>(cx), cy + 22.0, 76.0, 18.0, 0.45};
  for (int y = cy - 48; y <= cy + 24; ++y)
    for (int x = cx - 40; x <= cx + 40; ++x) {
      const double h = flame_heat(flame, x + 0.5, y + 0.5);
      if (h <= 0.05) continue;
      int c;
      if (h > 0.8) {
        c = kWhite;
      } else if (h > 0.55) {
        c = dither_colour(x, y, kRed, kWhite, static_cast<int>((h - 0.55) / 0.29 * 16));
      } else if (h > 0.22) {
        c = kRed;
      } else {
        c = dither_colour(x, y, kBlack, kRed, static_cast<int>((h - 0.05) / 0.17 * 16));
      }
      g.putpixel(x, y, c);
    }
}

}  // namespace

void draw_splash(Painter& g) {
  constexpr int ox = 80, oy = 120;
  emblem(g, ox + 70, oy + 112);

  LetteringStyle name;
  name.height = 56;
  name.stroke = 9;
  name.face = kWhite;
  name.shadow = kRed;
  name.shadow_offset = 4;
  const int name_x = ox + 150;
  const int width = lettering(g, name_x, oy + 62, "КАРМИТАС", name);

  // Green rule under the name, with a dotted tail.
  solid_bar(g, name_x, oy + 134, name_x + width, oy + 136, kGreen);
  dither_bar(g, name_x, oy + 138, name_x + width, oy + 138, kBlack, kGreen, 8);

  text(g, name_x, oy + 148, "РАСЧЕТ ВЫБРОСОВ И РАССЕИВАНИЯ", kGreen);
  text(g, name_x, oy + 164, "ТЕПЛОВЫХ ЭЛЕКТРОСТАНЦИЙ И КОТЕЛЬНЫХ", kWhite, SMALL_FONT, 4);
}

}  // namespace km::pictures
