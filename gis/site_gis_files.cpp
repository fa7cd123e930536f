/*
 * Turns a finished site run into the contents of its GIS files, held in memory.
 * make_site_gis_files builds the vector layers once, settles the projection, and then makes the
 * GeoPackage on a second thread while this one writes the GeoJSON and .prj texts from the same
 * layers. Failures returned by the projection or the GeoPackage become lines in the result.
 */
#include "gis/gis_module.h"

#include <future>

#include "core/field_map/gis_text.h"
#include "gis/geojson_text.h"
#include "gis/geopackage.h"
#include "gis/site_projection.h"

namespace km {
namespace {

std::string coordinates_text(const SiteMap& map) {
  std::string text = "longitude and latitude, WGS 84, from the site's metres in " + map.crs + " with its (0, 0) at [";
  append_number(text, map.origin_easting);
  text += ", ";
  append_number(text, map.origin_northing);
  return text + "]";
}

GeoJsonAbout about(const SiteMap& map, const GisLayer& layer) {
  GeoJsonAbout out{{"site", map.site_name}, {"method", map.method}};
  for (const MapLayer& l : map.layers)
    if (layer.table == "isolines_" + l.code) {
      // Reached only for an isolines table, whose name ends in the code of its map layer; the
      // other tables describe just the site, the method and the coordinates.
      out.push_back({"substance", l.code});
      out.push_back({"substance_name", l.name});
      out.push_back({"unit", "ПДК"});
    }
  out.push_back({"coordinates", coordinates_text(map)});
  return out;
}

}  // namespace

GisFiles make_site_gis_files(const site::SiteInputs& inputs, const site::SiteResult& result, const SiteMap& map,
                             const std::string& day) {
  GisFiles out;
  const std::vector<GisLayer> layers = site_gis_layers(inputs, result, map);
  std::optional<SiteProjection> projection;
  if (!map.crs.empty()) {
    Result<SiteProjection> made = SiteProjection::make(map.crs, map.origin_easting, map.origin_northing);
    if (!made) {
      // A system nobody knows places nothing: no GeoJSON, no .prj, no GeoPackage.
      out.failures.push_back(made.error() + "; no GIS files written");
      return out;
    }
    projection = std::move(*made);
  }
  // The GeoPackage is written while the GeoJSON texts are made.
  std::future<Result<std::string>> package =
      std::async(std::launch::async, [&] { return site_geopackage(map, layers, day); });
  // The task reads layers, map and day by reference, so none of them may change before get
  // returns. If making a text throws, the future, declared after layers, is destroyed first and
  // waits for the task.
  if (projection) {
    for (const GisLayer& layer : layers)
      out.files.push_back({layer.file + ".geojson", layer_geojson(layer, *projection, about(map, layer))});
    for (const MapLayer& layer : map.layers)
      out.files.push_back({"field-" + layer.code + ".prj", projection->esri_wkt()});
  } else {
    out.note = kNoGeoJsonNote;
  }
  // Waits for the task and rethrows an exception from it. A failed GeoPackage adds its line and
  // leaves the files already made in place.
  Result<std::string> bytes = package.get();
  if (bytes)
    out.files.push_back({"site.gpkg", std::move(*bytes)});
  else
    out.failures.push_back(bytes.error());
  return out;
}

}  // namespace km
