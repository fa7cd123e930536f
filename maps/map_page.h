// The map of one substance or group of a site on an A4 landscape page, drawn
// with cairo in points (1/72 inch) from its figure (core/field_map/map_figure.h):
// isolines coloured by level and labelled on the lines, sources, areas and
// lines as rectangles, zones, control points with their values, the
// boundary, the grid maximum, the legend, the scale, a north arrow and the
// title block.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "core/field_map/field_map.h"
#include "core/field_map/map_figure.h"
#include "core/field_map/map_style.h"

namespace km {

inline constexpr double kA4LongSide = kMapPageWidth, kA4ShortSide = kMapPageHeight;  // points

using MapTitle = MapPageTitle;

// Draws the figure on `cr`, whose user space is the page in points (0, 0 top
// left), e.g. a page of a PDF document's surface; `cr`'s state is kept.
void draw_map_figure(cairo_t* cr, const MapFigure& figure);

// The map page of `layer` (map_figure of its isolines `lines`) on `cr`.
void draw_map_page(cairo_t* cr, const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines,
                   const MapTitle& title);

}  // namespace km
