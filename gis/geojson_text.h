// A layer as GeoJSON by RFC 7946: a FeatureCollection in longitude and
// latitude on WGS 84 (through the site's projection), without the withdrawn
// `crs` member; polygons' rings counter-clockwise. The collection's own
// `properties` (a member GIS pass over) say what it shows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gis/site_layers.h"
#include "gis/site_projection.h"

namespace km {

// Names and texts of the collection's `properties`, in order.
using GeoJsonAbout = std::vector<std::pair<std::string, std::string>>;

// A feature with a position the projection cannot place is left out.
std::string layer_geojson(const GisLayer& layer, const SiteProjection& projection, const GeoJsonAbout& about);

}  // namespace km
