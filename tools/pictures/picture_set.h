// The program's own pictures: each is drawn with the painter at its place on
// a 640x480 surface, then cut out and stored as a PCX member of pelmar.lib.
#pragma once

#include <vector>

#include "platform/painter.h"
#include "platform/surface.h"

namespace km::pictures {

struct PictureRecipe {
  const char* name;  // member name in the library
  int x, y;          // upper-left corner on the screen
  int width, height;
  int background;          // colour of the panel the picture lies on
  Palette palette;         // the palette in force when it is shown (for the PCX header)
  void (*draw)(Painter&);  // draws in screen coordinates inside the rectangle
};

// Palette of the running program: standard, with 2 bright green, 3 black, 5 dark cyan.
Palette program_palette();
// Palette at the peak of the start-up fade: 5 red, 2 green, 3 white.
Palette splash_palette();

void draw_splash(Painter& g);
void draw_logo(Painter& g);
void draw_main_menu_icons(Painter& g);
void draw_calc_menu_icons(Painter& g);
void draw_about(Painter& g);
void draw_boiler(Painter& g);
void draw_stack(Painter& g);

// All seven, in the order they are written to the library.
std::vector<PictureRecipe> picture_set();

}  // namespace km::pictures
