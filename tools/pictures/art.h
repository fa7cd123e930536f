// Drawing helpers for the pictures: ordered dithering (the 16-colour way to
// shade), gradients, round-capped thick strokes, a large stroked lettering
// for the program's name, and small pixel maps for icons.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/painter.h"

namespace km::pictures {

// Mixes colours a and b over a rectangle: level 0 gives all a, 16 all b,
// in between a 4x4 ordered-dither pattern fixed to the screen grid.
void dither_bar(Painter& g, int x1, int y1, int x2, int y2, int a, int b, int level);
// Colour of pixel (x, y) in such a mix.
int dither_colour(int x, int y, int a, int b, int level);
// Colour at position t (0..1) of a dithered ramp through `ramp`.
int ramp_colour(int x, int y, const std::vector<int>& ramp, double t);

// A ramp through `colours` from top to bottom (vertical) or left to right.
void gradient_bar(Painter& g, int x1, int y1, int x2, int y2, const std::vector<int>& colours, bool vertical);
// A lit cylinder standing upright: `colours` from dark to light, brightest at
// the fraction `highlight` of the width.
void cylinder(Painter& g, int x1, int y1, int x2, int y2, const std::vector<int>& colours, double highlight = 0.35);
// The same lying down: brightest at the fraction `highlight` of the height.
void cylinder_lying(Painter& g, int x1, int y1, int x2, int y2, const std::vector<int>& colours,
                    double highlight = 0.35);

// Light across a cylinder at the fraction t of its width (0..1), brightest
// (1) at `highlight`, 0 at the far edge.
double cylinder_light(double t, double highlight);

// A straight stroke with round ends, `width` pixels across.
void thick_line(Painter& g, double ax, double ay, double bx, double by, double width, int colour);

// A shaded disc (smoke puff, ball): dark rim, lighter body towards the upper
// left. With `density` below 16 only that share of its pixels is set, in an
// ordered pattern, so that what lies behind shows through.
void shaded_disc(Painter& g, int cx, int cy, int r, const std::vector<int>& colours, int density = 16);

struct LetteringStyle {
  int height = 48;    // letter height in pixels
  double stroke = 8;  // stroke width
  int face = 15;      // colour of the letters
  int shadow = -1;    // colour of the drop shadow, -1 for none
  int shadow_offset = 3;
  int highlight = -1;  // colour of a thin light edge on the upper left, -1 for none
};
// The program's name and other words in large chamfered capitals. Letters
// known: А К М И Р С Т В Ы Е Н О (Latin K A M P T C B E H O look alike and
// are taken the same). `word` is UTF-8. Returns the width drawn.
int lettering(Painter& g, int x, int y, std::string_view word, const LetteringStyle& style);
int lettering_width(std::string_view word, const LetteringStyle& style);

// An icon from rows of hexadecimal colour digits; '.' leaves the pixel.
void pixel_map(Painter& g, int x, int y, std::initializer_list<std::string_view> rows);

// Text in code page 866 from UTF-8, in the painter's fonts.
void text(Painter& g, int x, int y, std::string_view utf8, int colour, int font = DEFAULT_FONT, int size = 0);
int text_width(Painter& g, std::string_view utf8, int font = DEFAULT_FONT, int size = 0);
// The same, centred on x.
void text_centred(Painter& g, int cx, int y, std::string_view utf8, int colour, int font = DEFAULT_FONT, int size = 0);

// Raised (light upper left) and sunken one-pixel frames.
void raised(Painter& g, int x1, int y1, int x2, int y2, int light = 15, int dark = 8);
void solid_bar(Painter& g, int x1, int y1, int x2, int y2, int colour);

}  // namespace km::pictures
