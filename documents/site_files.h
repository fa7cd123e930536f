// The site document's files: site.html, site.pdf and site.docx, with the
// maps of `maps` (site_map_files' output) one a page; `date` as printed
// ("25.12.2026"), `version` the program's. Given the maps' figures, site.pdf
// draws them as vectors, and needs no PNG: it can be made while the map
// files are (site_document_pdf).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/documents/site_document.h"
#include "core/output_file.h"
#include "core/result.h"
#include "core/site/site_inputs.h"
#include "core/site/site_result.h"

namespace km {

// The three files, side by side (on the threads of the caller's arena).
Result<std::vector<OutputFile>> site_document_files(const site::SiteInputs& in, const site::SiteResult& r,
                                                    const std::string& date, const std::string& version,
                                                    const std::vector<OutputFile>& maps,
                                                    const std::vector<SiteMapFigure>& figures = {});

// site.pdf alone, its maps drawn from `figures`; `counted` as pdf_document's.
Result<OutputFile> site_document_pdf(const site::SiteInputs& in, const site::SiteResult& r, const std::string& date,
                                     const std::string& version, const std::vector<SiteMapFigure>& figures,
                                     const std::function<void()>& counted = {});

// site.html and site.docx, with the maps' PNG files of `maps`.
Result<std::vector<OutputFile>> site_document_html_docx(const site::SiteInputs& in, const site::SiteResult& r,
                                                        const std::string& date, const std::string& version,
                                                        const std::vector<OutputFile>& maps);

}  // namespace km
