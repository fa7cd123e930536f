// The site document's files: site.html, site.pdf and site.docx, with the
// maps of `maps` (site_map_files' output) one a page; `date` as printed
// ("25.12.2026"), `version` the program's.
#pragma once

#include <string>
#include <vector>

#include "core/output_file.h"
#include "core/result.h"
#include "core/site/site_inputs.h"
#include "core/site/site_result.h"

namespace km {

Result<std::vector<OutputFile>> site_document_files(const site::SiteInputs& in, const site::SiteResult& r,
                                                    const std::string& date, const std::string& version,
                                                    const std::vector<OutputFile>& maps);

}  // namespace km
