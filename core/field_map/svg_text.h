// The map of one layer as SVG written as text, for where cairo is not at
// hand (the browser page): map_figure's page item by item, as the cairo
// writer draws it.
#pragma once

#include <string>
#include <vector>

#include "core/field_map/field_map.h"
#include "core/field_map/map_figure.h"

namespace km {

using SvgTitle = MapPageTitle;

std::string map_svg_text(const MapFigure& figure);

// The figure of `layer` (map_figure) written out.
std::string map_svg_text(const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines,
                         const SvgTitle& title);

}  // namespace km
