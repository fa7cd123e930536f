// A site's vector data for GIS, made once for the GeoJSON files and the
// GeoPackage alike: per substance and group its isolines, and the sources,
// the control points, the zones and the boundary, in site metres, each layer
// with its fields. Field names follow field.csv and points.csv ("0301_c_pdk").
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/field_map/field_map.h"
#include "core/site/site_inputs.h"
#include "core/site/site_result.h"

namespace km {

enum class GisShape { Point, LineString, Polygon };
enum class GisKind { Number, Text, Boolean };

// A field's value: nothing (null), a number, a text or a yes/no.
using GisValue = std::variant<std::monostate, double, std::string, bool>;

struct GisField {
  std::string name;
  GisKind kind = GisKind::Number;
};

struct GisFeature {
  GisShape shape = GisShape::Point;
  std::vector<PlanePoint> points;  // site metres; a polygon's ring closed and counter-clockwise
  std::vector<GisValue> values;    // one per field of the layer
};

struct GisLayer {
  std::string table;              // the GeoPackage's table: "isolines_0301", "sources"
  std::string file;               // the GeoJSON file's name without ".geojson": "isolines-0301", "sources"
  std::optional<GisShape> shape;  // every feature's; none when they mix (stacks and areas)
  std::vector<GisField> fields;
  std::vector<GisFeature> features;
};

// Source kinds as the layers name them.
inline constexpr const char* kGisStack = "stack";
inline constexpr const char* kGisArea = "area";
inline constexpr const char* kGisLine = "line";

// The isolines of every layer of `map`, then "sources", "points" and "zones"
// (each written even when empty; a zone with its worst values on its
// boundary and inside it, "0301_boundary_c_pdk", "0301_inside_x" ...), then
// "boundary" when the site has one. `result` is `map`'s calculation and
// `inputs` its site.
std::vector<GisLayer> site_gis_layers(const site::SiteInputs& inputs, const site::SiteResult& result,
                                      const SiteMap& map);

// A stack's mouth as a point; an area's or a line's rectangle as a closed
// ring about its centre line (a point at its centre when the line has no
// length or the rectangle no width).
GisFeature source_shape(const site::Source& source);

}  // namespace km
