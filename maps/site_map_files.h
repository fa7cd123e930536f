// Every map file of a site, per substance and group (CODE its code):
// field-CODE.asc, map-CODE.svg, map-CODE.png and map-CODE.pdf, and with a
// background map-CODE-sources.svg, .png and .pdf of the site's own sources
// alone, as names and bytes for the caller to write. The GIS files beside
// them are gis/'s.
#pragma once

#include <string>
#include <vector>

#include "core/output_file.h"
#include "core/result.h"
#include "maps/map_page.h"

namespace km {

Result<std::vector<OutputFile>> site_map_files(const SiteMap& site, const MapTitle& title);

}  // namespace km
