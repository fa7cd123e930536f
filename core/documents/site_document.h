// The site document: the air section a reviewer checks, as a `Document`
// for the HTML, PDF and Word writers. In order: the title block, the method
// and the rules applied, climate and site, substances and groups, the
// sources' parameters and emissions, each source alone, the grid maxima
// with and without the background, the zones and the control points, the
// conclusions, the maps (one a page) and the signatures.
#pragma once

#include <vector>

#include "core/documents/document.h"
#include "core/output_file.h"
#include "core/site/site_inputs.h"
#include "core/site/site_result.h"

namespace km {

// `maps`: the map files of the site; each layer's map-CODE.png (and
// map-CODE-sources.png, the site's own contribution) goes on a page.
Document site_document(const site::SiteInputs& in, const site::SiteResult& r, const DocumentInfo& info,
                       const std::vector<OutputFile>& maps);

}  // namespace km
