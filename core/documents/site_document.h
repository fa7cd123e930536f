// The site document: the air section a reviewer checks, as a `Document`
// for the HTML, PDF and Word writers. In order: the title block, the method
// and the rules applied, climate and site, substances and groups, the
// sources' parameters and emissions, each source alone, the grid maxima
// with and without the background, the zones and the control points, the
// conclusions, the maps (one a page) and the signatures.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/documents/document.h"
#include "core/output_file.h"
#include "core/site/site_inputs.h"
#include "core/site/site_result.h"

namespace km {

// A map page laid out already, by its PNG file's name ("map-0301.png"), and
// where the PNG comes from when it is made meanwhile (for a map of too many
// items to draw as vectors at little cost: see site_document).
struct SiteMapFigure {
  std::string png_name;
  std::shared_ptr<const MapFigure> figure;
  std::function<std::string()> png_later{};
};

// `maps`: the map files of the site; each layer's map-CODE.png (and
// map-CODE-sources.png, the site's own contribution) goes on a page, with
// its figure from `figures` when there: the PDF draws it as vectors, or, a
// map of thousands of items (a city's sources), its PNG from `png_later`,
// which cairo writes at a small part of the cost of that many shapes. A
// figure without its PNG still makes its page.
Document site_document(const site::SiteInputs& in, const site::SiteResult& r, const DocumentInfo& info,
                       const std::vector<OutputFile>& maps, const std::vector<SiteMapFigure>& figures = {});

}  // namespace km
