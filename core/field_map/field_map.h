// What a map of a site's ground-level field shows, independent of how it is
// drawn or written: the grid, the values of each substance and group at its
// nodes (with the background and the site's own sources alone), the levels of
// the isolines, the sources, the control points, the zones and the boundary.
// The site calculation's results are turned into this once.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/isolines/isolines.h"
#include "core/site/site_inputs.h"

namespace km {

// The isoline levels when the site file gives none: the site's inputs' default.
using site::kDefaultIsolineLevels;

// A stack is drawn at (x, y); an area or a line as its rectangle: the centre
// line from (x1, y1) to (x2, y2) and the width across it.
struct MapSource {
  std::string name;
  double x = 0, y = 0;
  bool rectangle = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
};

// The four corners of a rectangular source, in order around it.
std::vector<PlanePoint> source_corners(const MapSource& source);

// A sanitary zone, a housing area ...: drawn as its named outline.
struct MapZone {
  std::string name, kind;
  std::vector<PlanePoint> polygon;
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

// The background a layer's values hold: mg/m³ (a group: the sum of its
// shares) and its share of the ПДК; the calm one when it goes by sector.
struct MapBackground {
  double c = 0, c_pdk = 0;
  bool by_sector = false;
  bool includes_site = false;  // the site's own share was taken out of it
  bool present() const { return c > 0 || by_sector; }
};

// The largest value of a layer: where it lies, its share of the ПДК and (a
// substance) its concentration, mg/m³.
struct MapMaximum {
  double x = 0, y = 0;
  double c_pdk = 0, c = NAN;
};

// One substance or group of summation over the grid.
struct MapLayer {
  std::string code;  // "0301", "6009"
  std::string name;  // "Азота диоксид"; a group: its codes joined by " + "
  bool group = false;
  std::vector<WorstValue> nodes;   // per grid node, row by row from the south
  std::vector<WorstValue> points;  // per control point, in the site's order
  std::vector<double> levels{};    // its isoline levels; empty: the site's
  double pdk = 0;                  // mg/m³; 0 when not known (a group: 1)
  MapBackground background{};
  // The site's own sources alone at the same winds, as ПДК shares, per node
  // and per control point; empty without a background.
  std::vector<double> own_c_pdk{}, own_points_c_pdk{};
  bool sources_only = false;  // the values are the site's own sources alone
  // The calculation's maximum between the nodes; none: the best node is the maximum.
  std::optional<MapMaximum> between_nodes{};
  std::vector<double> c_pdk() const;
  // The file names' code: "0301", and "0301-sources" for the sources alone.
  std::string file_code() const;
};

// The layer of the site's own sources alone (no background), when the layer
// holds a background and its own values; nothing otherwise.
std::optional<MapLayer> sources_only_layer(const MapLayer& layer);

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
  std::vector<MapZone> zones{};
  std::optional<double> scale{};  // the printed maps' scale denominator asked for; none: the largest that fits
};

// The node of the largest share of the ПДК (the first of equal ones), or -1
// for a layer without a finite value.
long grid_maximum_node(const MapLayer& layer);
// The layer's maximum: the one found between the nodes, else the best node;
// nothing for a layer without a finite value.
std::optional<MapMaximum> grid_maximum(const SiteMap& site, const MapLayer& layer);

// The smallest and largest finite share of the ПДК on the grid; nothing
// when the layer has no finite value.
struct ShareRange {
  double low = 0, high = 0;
};
std::optional<ShareRange> share_range(const MapLayer& layer);

// The levels a layer's map draws: its own or the site's, or, when none of
// those lies inside the field's range, levels chosen from the field.
struct MapLevels {
  std::vector<double> levels;
  bool automatic = false;
};
MapLevels map_levels(const SiteMap& site, const MapLayer& layer);

// Levels of the 1-2-5 series (…, 0.1, 0.2, 0.5, 1, 2, …) inside the range,
// at most kMostAutomaticLevels of the highest; where fewer than two of the
// series fit, multiples of a 1-2-5 step instead. 1 ПДК is among them when
// the range reaches it. Empty for an empty or flat range.
inline constexpr std::size_t kMostAutomaticLevels = 7;
std::vector<double> automatic_levels(double low, double high);

// The isolines of a layer at its map's levels (map_levels), in site metres.
std::vector<Isoline> layer_isolines(const SiteMap& site, const MapLayer& layer);

}  // namespace km
