// A document's drawing (core/documents/figure.h) with cairo, its top left
// corner at (x, y) points; texts in DejaVu Sans through pango.
#pragma once

#include <cairo.h>

#include "core/documents/figure.h"

namespace km {

void draw_figure(cairo_t* cr, const Figure& f, double x, double y);

}  // namespace km
