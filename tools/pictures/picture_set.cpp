// The table of the seven pictures: names, places and sizes on the screen.
#include "pictures/picture_set.h"

namespace km::pictures {

Palette program_palette() {
  Palette p = standard_palette();
  p[2] = {0, 63, 0};
  p[3] = {0, 0, 0};
  p[5] = {0, 25, 25};
  return p;
}

Palette splash_palette() {
  Palette p = standard_palette();
  p[2] = {0, 63, 0};
  p[3] = {63, 63, 63};
  p[5] = {63, 0, 0};
  return p;
}

std::vector<PictureRecipe> picture_set() {
  const Palette program = program_palette();
  return {
      // The splash shows only colours 2, 3 and 5 on black: the fade ramps those three.
      {"ruvo.pbr", 80, 120, 480, 240, 0, splash_palette(), draw_splash},
      // The logo fills (80,65)-(600,430) of the work area.
      {"karmit.pbr", 80, 65, 521, 366, 5, program, draw_logo},
      // Main-menu icons: between the blue strip (x <= 22) and the labels (x = 70).
      {"1.pbr", 35, 340, 32, 108, 7, program, draw_main_menu_icons},
      // Calculation-menu icons: inside x 186..215, y 365..420.
      {"2.pbr", 188, 367, 28, 54, 7, program, draw_calc_menu_icons},
      // About picture: its top rows lie above the grey area (115,115)-(230,305).
      {"3.pbr", 130, 110, 100, 120, 7, program, draw_about},
      // The emission and dispersion screens' white picture panel (30,78)-(263,423).
      {"4.pbr", 36, 85, 227, 338, 15, program, draw_boiler},
      {"5.pbr", 70, 100, 193, 323, 15, program, draw_stack},
  };
}

}  // namespace km::pictures
