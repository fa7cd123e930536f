// The map of one layer as SVG written as text, for where cairo is not at
// hand (the browser page): the same A4 landscape page as the cairo map, in
// simpler type (no text measuring: labels are placed by estimated widths).
#pragma once

#include <string>
#include <vector>

#include "core/field_map/field_map.h"

namespace km {

struct SvgTitle {
  std::string date;
  std::string program_version;
};

std::string map_svg_text(const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines,
                         const SvgTitle& title);

}  // namespace km
