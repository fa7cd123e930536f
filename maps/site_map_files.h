// Every map file of a site, per substance and group (CODE its code):
// field-CODE.asc, map-CODE.svg, map-CODE.png and map-CODE.pdf, and with a
// background map-CODE-sources.svg, .png and .pdf of the site's own sources
// alone, as names and bytes for the caller to write. The GIS files beside
// them are gis/'s.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/output_file.h"
#include "core/result.h"
#include "maps/map_page.h"

namespace km {

// One map page of a site laid out once, for its files and for the site
// document, which draws the same figure.
struct SiteMapPage {
  std::size_t layer = 0;  // its layer in the site's
  std::string code;       // the files' code: "0301", "0301-sources"
  std::shared_ptr<const MapFigure> figure;
};

// The pages in the files' order: each layer's, then (with a background) its
// sources' own; laid out side by side on the threads of the caller's arena.
std::vector<SiteMapPage> site_map_pages(const SiteMap& site, const MapTitle& title);

// The files of `pages` (site_map_pages of `site`), made side by side.
Result<std::vector<OutputFile>> site_map_files(const SiteMap& site, const std::vector<SiteMapPage>& pages,
                                               const MapTitle& title);

Result<std::vector<OutputFile>> site_map_files(const SiteMap& site, const MapTitle& title);

}  // namespace km
