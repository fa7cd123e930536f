/*
 * Copies a site calculation's results into a SiteMap, turning each layer's parallel arrays into
 * one WorstValue per node and collecting the layer's value at every control point. Values that are
 * absent become NAN, which the later steps test for with isfinite.
 */
#include "core/field_map/from_site.h"

#include <cmath>

namespace km {
namespace {

const char* method_text(site::Method method) { return method == site::Method::Ond86 ? "ОНД-86" : "МРР-2017"; }

}  // namespace

SiteMap site_map_from(const site::SiteResult& result) {
  SiteMap map;
  map.site_name = result.name;
  map.method = method_text(result.method);
  map.crs = result.crs;
  // Without an origin both offsets keep their zero defaults.
  if (result.origin) map.origin_easting = (*result.origin)[0], map.origin_northing = (*result.origin)[1];
  map.grid = GridGeometry{result.grid.x0, result.grid.y0, result.grid.step, result.grid.nx, result.grid.ny};
  map.levels = result.levels;
  if (map.levels.empty()) map.levels.assign(std::begin(kDefaultIsolineLevels), std::end(kDefaultIsolineLevels));
  for (const site::SourceResult& s : result.sources) map.sources.push_back({s.name, s.x, s.y});
  for (const site::PointResult& p : result.points) map.points.push_back({p.name, p.x, p.y});
  for (const auto& [x, y] : result.boundary) map.boundary.push_back({x, y});
  for (std::size_t l = 0; l < result.layers.size(); ++l) {
    const site::Layer& layer = result.layers[l];
    MapLayer out{layer.code, layer.name, layer.group, {}, {}};
    out.nodes.resize(layer.c_pdk.size());
    for (std::size_t k = 0; k < layer.c_pdk.size(); ++k) {
      WorstValue& v = out.nodes[k];
      // A group has no concentration of its own, only a share. The share array sets the node
      // count, and a shorter companion array leaves NAN in the remaining nodes.
      v.c = layer.group ? NAN : (k < layer.c.size() ? layer.c[k] : NAN);
      v.c_pdk = layer.c_pdk[k];
      v.wind_from = k < layer.wind_from.size() ? layer.wind_from[k] : NAN;
      v.wind_speed = k < layer.wind_speed.size() ? layer.wind_speed[k] : NAN;
    }
    for (const site::PointResult& p : result.points) {
      // A point without a value for layer l still gets an entry, so out.points[k] belongs to
      // map.points[k].
      WorstValue v{NAN, NAN, NAN, NAN};
      if (l < p.values.size()) {
        const site::PointValue& pv = p.values[l];
        v = {layer.group ? NAN : pv.c, pv.c_pdk, pv.wind_from, pv.wind_speed};
      }
      out.points.push_back(v);
    }
    map.layers.push_back(std::move(out));
  }
  return map;
}

}  // namespace km
