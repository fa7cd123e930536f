// The field for GIS as an ESRI ASCII grid. Coordinates are the site's metres
// (x east, y north), moved by the site's origin when it names a coordinate
// system. (GeoJSON, which needs a projection library, is written by gis/.)
#pragma once

#include <string>
#include <vector>

#include "core/field_map/field_map.h"

namespace km {

// ncols, nrows, xllcorner, yllcorner, cellsize, NODATA_value, then the rows
// from north to south of the shares of the ПДК. A grid value stands for the
// cell around its node, so the lower-left corner lies half a step beyond the
// south-west node. A value that is not finite is written as NODATA_value.
std::string ascii_grid(const SiteMap& site, const MapLayer& layer);
inline constexpr double kAsciiGridNoData = -9999;

// Shortest text that reads back as the same double ("0.25", "1e-07").
void append_number(std::string& out, double value);

}  // namespace km
