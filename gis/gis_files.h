// The GIS files of a site run. With a `crs`: every vector layer of the
// GeoPackage also as GeoJSON in longitude and latitude (isolines-CODE,
// sources, points, zones and, when the site has one, boundary .geojson) and
// beside each field-CODE.asc its field-CODE.prj; always site.gpkg.
#pragma once

#include <string>
#include <vector>

#include "core/field_map/field_map.h"
#include "core/output_file.h"
#include "core/site/site_inputs.h"
#include "core/site/site_result.h"

namespace km {

struct GisFiles {
  std::vector<OutputFile> files;
  std::string note;                   // one line for the user when there is no GeoJSON; empty otherwise
  std::vector<std::string> failures;  // one line each: a file that could not be made
};

// `map` is made from `result`, the calculation of `inputs`; `day` as site_geopackage takes it.
// Made by the module karmitas-gis.so (gis/gis_module.h), loaded the first
// time; when it cannot be loaded, no files and one failure saying why.
GisFiles site_gis_files(const site::SiteInputs& inputs, const site::SiteResult& result, const SiteMap& map,
                        const std::string& day);

// The line said when the site has no `crs`.
inline constexpr const char* kNoGeoJsonNote =
    "no GeoJSON: its coordinates are longitude and latitude, which need [site] crs (and origin); "
    "site.gpkg holds the site in site metres";

}  // namespace km
