// The interior pass of the polygon fill, without the outline.
#pragma once

#include <span>

#include "platform/fill_style.h"
#include "platform/painter.h"

namespace km {

// Paints the pixels whose centres lie inside the closed polygon (even-odd
// rule, half-open in x and y) in `style`, clipped to the surface.
void fill_polygon_interior(Surface& surface, const FillStyle& style, std::span<const Point> points);

}  // namespace km
