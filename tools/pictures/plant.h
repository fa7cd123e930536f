// Pieces of a power station shared by the pictures: striped stacks, smoke
// plumes, cooling towers, buildings with windows.
#pragma once

#include <vector>

#include "platform/painter.h"

namespace km::pictures {

// A tapering chimney with red and white bands, lit from the left.
struct Stack {
  int cx;           // centre line
  int top, bottom;  // y of the mouth and the foot
  double top_half, bottom_half;
  int band = 14;  // height of one colour band
};
void draw_stack(Painter& g, const Stack& stack);

// Smoke leaving (x, y) and drifting right, widening and fading: `puffs`
// discs, each `step` further, growing by `growth` pixels of radius.
struct Plume {
  double x, y;
  int puffs = 10;
  double step = 10, rise = 3.5, start_radius = 4, growth = 1.6;
  std::vector<int> shade = {8, 7, 15, 15};
  double thinning = 0.6;  // how much of the last puff is see-through
};
void draw_plume(Painter& g, const Plume& plume);

// A hyperbolic cooling tower with its waist at two thirds of the height.
void draw_cooling_tower(Painter& g, int cx, int top, int bottom, int half_top, int half_waist, int half_bottom);

// A building: front face, a darker side, a roof edge and rows of windows.
struct Building {
  int x1, y1, x2, y2;  // front face
  int side = 0;        // width of the side face on the right
  int window_colour = 11;
  int rows = 1, columns = 4;
};
void draw_building(Painter& g, const Building& b);

}  // namespace km::pictures
