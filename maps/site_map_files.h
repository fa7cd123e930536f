// Every map file of a site, per substance and group (CODE its code):
// isolines-CODE.geojson, field-CODE.asc, map-CODE.svg, map-CODE.png and
// map-CODE.pdf, as names and bytes for the caller to write.
#pragma once

#include <string>
#include <vector>

#include "core/result.h"
#include "maps/map_page.h"

namespace km {

struct NamedFile {
  std::string name;
  std::string bytes;
};

Result<std::vector<NamedFile>> site_map_files(const SiteMap& site, const MapTitle& title);

}  // namespace km
