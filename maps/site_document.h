// The site document: the summary tables of a site calculation (sources at
// their dangerous wind, the grid maxima, the control points) and the map of
// every substance and group, as one HTML file (site.html: styles inline,
// the maps as PNG data) and as a PDF (site.pdf: the tables, then one A4
// landscape page per map, drawn by the same code as map-CODE.pdf).
#pragma once

#include <string>
#include <vector>

#include "core/result.h"
#include "core/site/site_result.h"
#include "maps/map_page.h"
#include "maps/site_map_files.h"

namespace km {

struct SiteDocument {
  std::string html, pdf;
};

// The two halves, which need not wait for each other: the PDF draws its own
// maps; the HTML shows the PNGs of `map_files` (site_map_files' output).
Result<std::string> site_document_pdf(const site::SiteResult& result, const SiteMap& site, const MapTitle& title);
std::string site_document_html(const site::SiteResult& result, const SiteMap& site,
                               const std::vector<NamedFile>& map_files, const MapTitle& title);

// Both.
Result<SiteDocument> site_document(const site::SiteResult& result, const SiteMap& site,
                                   const std::vector<NamedFile>& map_files, const MapTitle& title);

}  // namespace km
