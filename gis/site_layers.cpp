/*
 * Lays out a site's inputs and results as tables of features, still in site metres, for the
 * GeoJSON and GeoPackage writers to share. site_gis_layers calls one builder per table. In the
 * sources, points and zones tables, the columns and each feature's values come from separate loops
 * over the same map layers, and a value belongs to its column by position alone. A change to one
 * loop therefore needs the same change in the other, and a missing number is stored as an empty
 * value, not skipped.
 */
#include "gis/site_layers.h"

#include <algorithm>
#include <cmath>

namespace km {
namespace {

// NaN and infinity have no form in JSON; as an empty value they become null there and in the
// GeoPackage.
GisValue number(double v) {
  if (!std::isfinite(v)) return std::monostate{};
  return v;
}

// The ring closed (its first point repeated at its end) and turned counter-clockwise.
std::vector<PlanePoint> ring(std::vector<PlanePoint> points) {
  // Returns early because front and back need at least one point.
  if (points.empty()) return points;
  if (!(points.front() == points.back())) points.push_back(points.front());
  // Twice the signed area by the shoelace sum, positive for a counter-clockwise ring; it needs the
  // ring closed already, as it walks neighbouring pairs. The unit square (0,0), (1,0), (1,1),
  // (0,1), (0,0) gives 0 + 1 + 1 + 0 = 2, and the opposite direction gives -2.
  double twice_area = 0;
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    twice_area += points[k].x * points[k + 1].y - points[k + 1].x * points[k].y;
  // Reversing keeps the ring closed, since its first and last points are equal. A ring of zero
  // area stays as it is.
  if (twice_area < 0) std::reverse(points.begin(), points.end());
  return points;
}

const char* kind_name(site::SourceKind kind) {
  switch (kind) {
    case site::SourceKind::Point: return kGisStack;
    case site::SourceKind::Area: return kGisArea;
    case site::SourceKind::Line: return kGisLine;
  }
  return kGisStack;
}

// The worst-value fields of every layer, as points.csv names them; a group has no c in mg/m³.
void add_worst_fields(std::vector<GisField>& fields, const SiteMap& map) {
  // add_worst_values has to follow this order: a substance takes four columns and a group three,
  // as it has no _c.
  for (const MapLayer& layer : map.layers) {
    if (!layer.group) fields.push_back({layer.code + "_c"});
    for (const char* what : {"_c_pdk", "_wind_from", "_wind_speed"}) fields.push_back({layer.code + what});
  }
}

void add_worst_values(std::vector<GisValue>& values, const SiteMap& map, const std::vector<WorstValue>& worst) {
  for (std::size_t l = 0; l < map.layers.size(); ++l) {
    // A layer beyond the end of worst still gets its full set of empty values, so the columns
    // after it do not shift.
    const WorstValue v = l < worst.size() ? worst[l] : WorstValue{NAN, NAN, NAN, NAN};
    if (!map.layers[l].group) values.push_back(number(v.c));
    for (double x : {v.c_pdk, v.wind_from, v.wind_speed}) values.push_back(number(x));
  }
}

// The collection's description finds the substance by comparing the table name with isolines_ and
// the code, so the two spellings must stay the same. The file name has a hyphen instead.
GisLayer isolines_layer(const SiteMap& map, const MapLayer& layer) {
  GisLayer out{"isolines_" + layer.code, "isolines-" + layer.code, GisShape::LineString, {}, {}};
  out.fields = {{"level"}, {"substance", GisKind::Text}, {"unit", GisKind::Text}, {"closed", GisKind::Boolean}};
  for (Isoline& line : layer_isolines(map, layer)) {
    // A line string needs at least two positions, so shorter pieces are left out.
    if (line.points.size() < 2) continue;
    out.features.push_back(
        {GisShape::LineString, std::move(line.points), {number(line.level), layer.code, "ПДК", line.closed}});
  }
  return out;
}

GisLayer sources_layer(const site::SiteInputs& inputs, const site::SiteResult& result, const SiteMap& map) {
  // No single shape is given, because source_shape yields points for some sources and polygons for
  // others.
  GisLayer out{"sources", "sources", std::nullopt, {}, {}};
  out.fields = {
      {"name", GisKind::Text}, {"kind", GisKind::Text}, {"x"}, {"y"}, {"H"}, {"D"}, {"w0"}, {"Tg"}, {"width"}};
  std::vector<std::string> substances;
  for (const MapLayer& layer : map.layers)
    if (!layer.group) substances.push_back(layer.code);
  for (const std::string& code : substances) out.fields.push_back({code + "_M"});
  for (std::size_t k = 0; k < inputs.sources.size(); ++k) {
    const site::Source& s = inputs.sources[k];
    GisFeature feature = source_shape(s);
    const bool stack = s.kind == site::SourceKind::Point;
    // The order matches the nine fixed fields above. A stack has no width, so its cell is empty.
    feature.values = {s.name,       kind_name(s.kind), number(s.x),
                      number(s.y),  number(s.H),       number(s.D),
                      number(s.w0), number(s.Tg),      stack ? GisValue{} : number(s.width)};
    // The rates the calculation took (an emission case's too), g/s; none where the source emits none.
    for (const std::string& code : substances) {
      // Stays empty also when the result has no entry for this source. Results are matched to
      // inputs by index, and if a code came twice the last rate would count.
      GisValue M;
      if (k < result.sources.size())
        for (const site::SourceSubstance& sub : result.sources[k].substances)
          if (sub.code == code) M = number(sub.M);
      feature.values.push_back(M);
    }
    out.features.push_back(std::move(feature));
  }
  return out;
}

GisLayer points_layer(const SiteMap& map) {
  GisLayer out{"points", "points", GisShape::Point, {{"name", GisKind::Text}, {"x"}, {"y"}}, {}};
  add_worst_fields(out.fields, map);
  for (std::size_t p = 0; p < map.points.size(); ++p) {
    const MapControlPoint& point = map.points[p];
    GisFeature feature{GisShape::Point, {{point.x, point.y}}, {point.name, number(point.x), number(point.y)}};
    // The map keeps the values per layer and then per point; here they are regrouped into one row
    // per point, in layer order.
    std::vector<WorstValue> worst;
    for (const MapLayer& layer : map.layers)
      worst.push_back(p < layer.points.size() ? layer.points[p] : WorstValue{NAN, NAN, NAN, NAN});
    add_worst_values(feature.values, map, worst);
    out.features.push_back(std::move(feature));
  }
  return out;
}

// A zone's worst values per layer, on its boundary and inside it (in this order), as zones.csv gives them.
constexpr const char* kZonePlaces[] = {"boundary", "inside"};

GisLayer zones_layer(const site::SiteInputs& inputs, const site::SiteResult& result, const SiteMap& map) {
  GisLayer out{"zones", "zones", GisShape::Polygon, {{"name", GisKind::Text}, {"kind", GisKind::Text}}, {}};
  // The value loops below repeat this nesting: layer, then boundary and inside, then the
  // quantities. A substance takes 2 x 6 = 12 columns and a group 2 x 5 = 10.
  for (const MapLayer& layer : map.layers)
    for (const char* where : kZonePlaces) {
      const std::string prefix = layer.code + "_" + where;
      if (!layer.group) out.fields.push_back({prefix + "_c"});
      for (const char* what : {"_c_pdk", "_x", "_y", "_wind_from", "_wind_speed"})
        out.fields.push_back({prefix + what});
    }
  for (std::size_t z = 0; z < inputs.zones.size(); ++z) {
    const site::Zone& zone = inputs.zones[z];
    std::vector<PlanePoint> points;
    for (const auto& [x, y] : zone.polygon) points.push_back({x, y});
    GisFeature feature{GisShape::Polygon, ring(std::move(points)), {zone.name, zone.kind}};
    const site::ZoneResult* worst = z < result.zones.size() ? &result.zones[z] : nullptr;
    for (std::size_t l = 0; l < map.layers.size(); ++l) {
      const site::ZoneLayer* values = worst && l < worst->layers.size() ? &worst->layers[l] : nullptr;
      // Stands in where the zone has no result for a layer, so that its columns are filled with
      // empty values.
      const site::GridMaximum none{"", NAN, NAN, NAN, NAN, NAN, NAN, NAN, {}};
      for (const site::GridMaximum* m :
           {values ? &values->boundary_max : &none, values ? &values->inside_max : &none}) {
        if (!map.layers[l].group) feature.values.push_back(number(m->c));
        for (double v : {m->c_pdk, m->x, m->y, m->wind_from, m->wind_speed}) feature.values.push_back(number(v));
      }
    }
    out.features.push_back(std::move(feature));
  }
  return out;
}

GisLayer boundary_layer(const SiteMap& map) {
  GisLayer out{"boundary", "boundary", GisShape::Polygon, {{"site", GisKind::Text}}, {}};
  out.features.push_back({GisShape::Polygon, ring(map.boundary), {map.site_name}});
  return out;
}

}  // namespace

GisFeature source_shape(const site::Source& s) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, length = std::hypot(dx, dy);
  // Without a usable centre line or width there is no outline to draw, and the source becomes a
  // point at x, y. Writing !(length > 0) also catches NaN, which length <= 0 would let through.
  if (s.kind == site::SourceKind::Point || !(length > 0) || !(s.width > 0) || !std::isfinite(length))
    return {GisShape::Point, {{s.x, s.y}}, {}};
  // Half the width along the centre line's left normal.
  const double nx = -dy / length * (s.width / 2), ny = dx / length * (s.width / 2);
  // The four corners lie half a width to either side of the centre line. From (0,0) to (10,0) with
  // width 4 the normal is (0, 2), which gives (0,-2), (10,-2), (10,2), (0,2). The values are left
  // empty for the caller to fill.
  return {GisShape::Polygon,
          ring({{s.x1 - nx, s.y1 - ny}, {s.x2 - nx, s.y2 - ny}, {s.x2 + nx, s.y2 + ny}, {s.x1 + nx, s.y1 + ny}}),
          {}};
}

std::vector<GisLayer> site_gis_layers(const site::SiteInputs& inputs, const site::SiteResult& result,
                                      const SiteMap& map) {
  std::vector<GisLayer> layers;
  for (const MapLayer& layer : map.layers) layers.push_back(isolines_layer(map, layer));
  layers.push_back(sources_layer(inputs, result, map));
  layers.push_back(points_layer(map));
  layers.push_back(zones_layer(inputs, result, map));
  // Fewer than three points enclose no area, so such a site gets no boundary table at all.
  if (map.boundary.size() >= 3) layers.push_back(boundary_layer(map));
  return layers;
}

}  // namespace km
