/*
 * Copies a site calculation's results into a SiteMap, layer by layer, turning concentrations into
 * shares of the ПДК where the map needs them. The first site_map_from does the conversion from the
 * results alone; the second calls it and then adds the scale and the levels from the inputs.
 * Layers and points keep the order of the results, because point values are found by layer index
 * and matched to map.points by position. Values absent from the results become NAN instead of
 * shortening a list.
 */
#include "core/field_map/from_site.h"

#include <cmath>

#include "core/site/method_names.h"

namespace km {
namespace {

MapSource map_source(const site::SourceResult& s) {
  MapSource out{s.name, s.x, s.y};
  if (s.kind != site::SourceKind::Point) {
    out.rectangle = true;
    out.x1 = s.x1, out.y1 = s.y1, out.x2 = s.x2, out.y2 = s.y2, out.width = s.width;
  }
  return out;
}

// A share of the ПДК from a value of the layer (a group's values are shares already).
double share_of(const site::Layer& layer, double c) {
  if (layer.group) return c;
  return layer.pdk > 0 ? c / layer.pdk : NAN;
}

MapLayer map_layer(const site::SiteResult& result, std::size_t l) {
  const site::Layer& layer = result.layers[l];
  MapLayer out{layer.code, layer.name, layer.group, {}, {}};
  out.pdk = layer.group ? 1 : layer.pdk;
  out.nodes.resize(layer.c_pdk.size());
  for (std::size_t k = 0; k < layer.c_pdk.size(); ++k) {
    WorstValue& v = out.nodes[k];
    // c_pdk alone sets the number of nodes; the other arrays may be shorter, and their missing
    // entries become NAN.
    v.c = layer.group ? NAN : (k < layer.c.size() ? layer.c[k] : NAN);
    v.c_pdk = layer.c_pdk[k];
    v.wind_from = k < layer.wind_from.size() ? layer.wind_from[k] : NAN;
    v.wind_speed = k < layer.wind_speed.size() ? layer.wind_speed[k] : NAN;
  }
  out.background = {layer.background, share_of(layer, layer.background), layer.background_by_sector,
                    layer.background_includes_site};
  // Needs out.background, so it must follow the assignment above. When false, both own lists stay
  // empty and sources_only_layer gives nothing for this layer.
  const bool own = out.background.present() && layer.c_sources.size() == layer.c_pdk.size();
  if (own) {
    out.own_c_pdk.resize(layer.c_sources.size());
    for (std::size_t k = 0; k < layer.c_sources.size(); ++k) out.own_c_pdk[k] = share_of(layer, layer.c_sources[k]);
  }
  for (const site::PointResult& p : result.points) {
    // A point without a value for this layer still gets an entry, so that points[k] keeps matching
    // the k-th control point of the map.
    WorstValue v{NAN, NAN, NAN, NAN};
    double own_share = NAN;
    if (l < p.values.size()) {
      const site::PointValue& pv = p.values[l];
      v = {layer.group ? NAN : pv.c, pv.c_pdk, pv.wind_from, pv.wind_speed};
      own_share = share_of(layer, pv.c_sources);
    }
    out.points.push_back(v);
    if (own) out.own_points_c_pdk.push_back(own_share);
  }
  // Without a finite maximum between_nodes stays empty, and grid_maximum falls back to the best
  // node.
  if (l < result.grid_max.size() && std::isfinite(result.grid_max[l].c_pdk)) {
    const site::GridMaximum& m = result.grid_max[l];
    out.between_nodes = MapMaximum{m.x, m.y, m.c_pdk, layer.group ? NAN : m.c};
  }
  return out;
}

}  // namespace

SiteMap site_map_from(const site::SiteResult& result) {
  SiteMap map;
  map.site_name = result.name;
  map.method = site::method_name(result.method);
  map.crs = result.crs;
  if (result.origin) map.origin_easting = (*result.origin)[0], map.origin_northing = (*result.origin)[1];
  map.grid = GridGeometry{result.grid.x0, result.grid.y0, result.grid.step, result.grid.nx, result.grid.ny};
  map.levels = result.levels;
  for (const site::SourceResult& s : result.sources) map.sources.push_back(map_source(s));
  for (const site::PointResult& p : result.points) map.points.push_back({p.name, p.x, p.y});
  for (const auto& [x, y] : result.boundary) map.boundary.push_back({x, y});
  for (const site::ZoneResult& z : result.zones) {
    MapZone zone{z.name, z.kind, {}};
    for (const auto& [x, y] : z.polygon) zone.polygon.push_back({x, y});
    map.zones.push_back(std::move(zone));
  }
  for (std::size_t l = 0; l < result.layers.size(); ++l) map.layers.push_back(map_layer(result, l));
  return map;
}

SiteMap site_map_from(const site::SiteResult& result, const site::SiteInputs& inputs) {
  SiteMap map = site_map_from(result);
  map.scale = inputs.scale;
  // Levels are matched by code within the layer's own kind, group or substance; the last match
  // wins. A layer without a match keeps an empty list, which map_levels reads as the site's
  // levels.
  for (MapLayer& layer : map.layers) {
    if (layer.group) {
      for (const site::Group& g : inputs.groups)
        if (g.code == layer.code) layer.levels = g.levels;
    } else {
      for (const site::Substance& s : inputs.substances)
        if (s.code == layer.code) layer.levels = s.levels;
    }
  }
  return map;
}

}  // namespace km
