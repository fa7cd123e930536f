// What a map of a site's ground-level field shows, independent of how it is
// drawn or written: the grid, the values of each substance and group at its
// nodes, the levels of the isolines, the sources, the control points and the
// boundary. The site calculation's results are turned into this once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/isolines/isolines.h"
#include "core/site/site_inputs.h"

namespace km {

// The isoline levels when the site file gives none: the site's inputs' default.
using site::kDefaultIsolineLevels;

struct MapSource {
  std::string name;
  double x = 0, y = 0;
};

struct MapControlPoint {
  std::string name;
  double x = 0, y = 0;
};

// The worst case at one place: mg/m³ (not a number for a group), its share
// of the ПДК, and the wind that gives it.
struct WorstValue {
  double c = 0, c_pdk = 0;
  double wind_from = 0, wind_speed = 0;
};

// One substance or group of summation over the grid.
struct MapLayer {
  std::string code;  // "0301", "6009"
  std::string name;  // "Азота диоксид"
  bool group = false;
  std::vector<WorstValue> nodes;   // per grid node, row by row from the south
  std::vector<WorstValue> points;  // per control point, in the site's order
  std::vector<double> c_pdk() const;
};

struct SiteMap {
  std::string site_name;
  std::string method;  // "МРР-2017", "ОНД-86"
  // An optional real coordinate system: the site's (0, 0) lies at
  // (origin_easting, origin_northing) of `crs` ("EPSG:32637"); empty: site metres.
  std::string crs;
  double origin_easting = 0, origin_northing = 0;
  GridGeometry grid;
  std::vector<double> levels;
  std::vector<MapSource> sources;
  std::vector<MapControlPoint> points;
  std::vector<PlanePoint> boundary;  // a polygon, empty when the site gives none
  std::vector<MapLayer> layers;
};

// The node of the largest share of the ПДК (the first of equal ones), or -1
// for a layer without a finite value.
long grid_maximum_node(const MapLayer& layer);

// The smallest and largest finite share of the ПДК on the grid; nothing
// when the layer has no finite value.
struct ShareRange {
  double low = 0, high = 0;
};
std::optional<ShareRange> share_range(const MapLayer& layer);

// The isolines of a layer at the site's levels, in site metres.
std::vector<Isoline> layer_isolines(const SiteMap& site, const MapLayer& layer);

}  // namespace km
