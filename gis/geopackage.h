// The whole site as one GeoPackage (site.gpkg) through GDAL: the vector
// layers of site_gis_layers, and per substance and group its field as the
// raster table field_CODE (shares of the ПДК in 32-bit floats, no data
// kAsciiGridNoData; each node the centre of its cell, as in field-CODE.asc).
// In the site's `crs` (site positions plus the origin) when it names one,
// else in the GeoPackage's undefined Cartesian system, in site metres.
#pragma once

#include <string>
#include <vector>

#include "core/field_map/field_map.h"
#include "core/result.h"
#include "gis/site_layers.h"

namespace km {

// The file's bytes. `day` ("2026-12-25") is the tables' time of change, so
// that the same site gives the same bytes on the same day.
Result<std::string> site_geopackage(const SiteMap& map, const std::vector<GisLayer>& layers, const std::string& day);

}  // namespace km
