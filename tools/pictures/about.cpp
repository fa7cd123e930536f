// "3.pbr", the about window's picture at (130,110), 100x120 on the grey
// window: a small framed view of the station and the program's name. Its
// top rows lie above the grey picture area and stay plain grey; the credit
// lines are written from (160,235) on, below the picture.
#include "pictures/art.h"
#include "pictures/picture_set.h"
#include "pictures/plant.h"

namespace km::pictures {

void draw_about(Painter& g) {
  constexpr int ox = 130, oy = 110;
  constexpr int x1 = ox + 8, y1 = oy + 10, x2 = ox + 91, y2 = oy + 93;
  const int horizon = y1 + 60;
  gradient_bar(g, x1, y1, x2, horizon, {1, 9, 11, 15}, true);
  gradient_bar(g, x1, horizon + 1, x2, y2, {10, 10, 2}, true);
  draw_plume(g, Plume{x1 + 52.0, y1 + 34.0, 4, 6, 1.5, 4, 1.8, {7, 15, 15}, 0.3});
  draw_cooling_tower(g, x1 + 56, y1 + 36, horizon + 6, 10, 8, 14);
  draw_building(g, Building{x1 + 6, y1 + 44, x1 + 32, horizon + 6, 5, 14, 2, 3});
  draw_plume(g, Plume{x1 + 40.0, y1 + 12.0, 6, 5, 0.9, 2, 1.2, {8, 7, 15, 15}, 0.7});
  draw_stack(g, Stack{x1 + 39, y1 + 12, horizon + 6, 2.5, 4.5, 8});
  // Repaint the grey around the view (smoke may have drifted out), then frame it.
  solid_bar(g, ox, oy, ox + 99, y1 - 1, 7);
  solid_bar(g, x2 + 1, y1, ox + 99, y2, 7);
  raised(g, x1 - 1, y1 - 1, x2 + 1, y2 + 1, 8, 15);
  raised(g, x1 - 2, y1 - 2, x2 + 2, y2 + 2, 3, 7);
  raised(g, x1 - 4, y1 - 4, x2 + 4, y2 + 4, 15, 8);

  text_centred(g, ox + 50, y2 + 11, "КАРМИТАС", 4);
  g.settextstyle(kBitmapText);
}

}  // namespace km::pictures
