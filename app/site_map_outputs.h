// The maps and GIS files of a site run: per substance and group
// field-CODE.asc, map-CODE.svg, .png and .pdf, the site document site.html,
// site.pdf and site.docx, and the GIS files of gis/gis_files.h (site.gpkg; with a
// `crs` the GeoJSON files and field-CODE.prj), written into the site's
// directory.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/site/site_inputs.h"
#include "core/site/site_result.h"

namespace km {

// Each failure (a file not written) goes to `failed` as one line; the other
// files are still written. Without a `crs` one line on standard error
// (after the site's name) says why there is no GeoJSON.
void write_site_maps(const site::SiteInputs& inputs, const site::SiteResult& result, const std::filesystem::path& dir,
                     const std::function<void(const std::string&)>& failed);

}  // namespace km
