// The width of a line of text in DejaVu Sans, estimated from its characters'
// classes, for laying out a map page where no font is at hand (the browser):
// the cairo and the SVG writers then place every label at the same spot.
#pragma once

#include <string_view>

namespace km {

// Points, for `size` points; bold type is wider.
double text_width(std::string_view utf8, double size, bool bold = false);

// The height of a line's box, and its baseline below the box's top, in points.
inline constexpr double kTextAscent = 0.93, kTextDescent = 0.24;  // of the size

}  // namespace km
