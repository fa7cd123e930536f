// The map of one substance or group of a site on an A4 landscape page, drawn
// with cairo in points (1/72 inch): isolines coloured by level and labelled
// on the lines, sources, control points with their values, the boundary, the
// grid maximum, a legend of the levels, a scale bar, a north arrow and the
// title block.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "core/field_map/field_map.h"
#include "core/field_map/map_style.h"

namespace km {

inline constexpr double kA4LongSide = 842, kA4ShortSide = 595;  // points

struct MapTitle {
  std::string date;             // "25.12.2026"
  std::string program_version;  // "1.00"
};

// Draws the page on `cr`, whose user space is the page in points (0, 0 top left).
void draw_map_page(cairo_t* cr, const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines,
                   const MapTitle& title);

}  // namespace km
