/*
 * Sets colours by palette entry, so pixels already drawn in entries 2, 3 and 5 change without
 * redrawing.
 */
#include "shell/palette_setup.h"

namespace km {

void set_fade_level(Painter& g, int i) {
  g.setrgbpalette(5, i, 0, 0);
  g.setrgbpalette(2, 0, i, 0);
  g.setrgbpalette(3, i, i, i);
}

void set_run_palette(Painter& g) {
  g.setrgbpalette(2, 0, 63, 0);
  g.setrgbpalette(5, 0, 25, 25);
  g.setrgbpalette(3, 0, 0, 0);
}

}  // namespace km
