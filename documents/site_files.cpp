/*
 * Builds a Document from the site's inputs and results and passes it to the renderers. One
 * function hands it to document_files for the whole set; another renders the PDF from the figures
 * and an empty map list; the last renders HTML and DOCX from a single Document that carries the
 * map files. A PDF or DOCX failure rendered here comes back prefixed with its file's name.
 */
#include "documents/site_files.h"

#include <tbb/parallel_invoke.h>

#include "core/documents/html_document.h"
#include "documents/calculation_files.h"
#include "documents/docx_document.h"
#include "documents/pdf_document.h"

namespace km {

Result<std::vector<OutputFile>> site_document_files(const site::SiteInputs& in, const site::SiteResult& r,
                                                    const std::string& date, const std::string& version,
                                                    const std::vector<OutputFile>& maps,
                                                    const std::vector<SiteMapFigure>& figures) {
  return document_files(site_document(in, r, {in.name, date, version}, maps, figures), "site");
}

Result<OutputFile> site_document_pdf(const site::SiteInputs& in, const site::SiteResult& r, const std::string& date,
                                     const std::string& version, const std::vector<SiteMapFigure>& figures,
                                     const std::function<void()>& counted) {
  KM_TRY_ASSIGN(pdf, prefixed("site.pdf: ", pdf_document_counted(
                                                site_document(in, r, {in.name, date, version}, {}, figures), counted)));
  return OutputFile{"site.pdf", std::move(pdf)};
}

Result<std::vector<OutputFile>> site_document_html_docx(const site::SiteInputs& in, const site::SiteResult& r,
                                                        const std::string& date, const std::string& version,
                                                        const std::vector<OutputFile>& maps) {
  const Document d = site_document(in, r, {in.name, date, version}, maps);
  Result<std::string> docx = std::string();
  std::string html;
  // Both tasks only read `d` and each writes its own variable, so they need no lock.
  // parallel_invoke returns once both are done, which keeps the captured references valid; a DOCX
  // failure then drops the finished HTML too.
  tbb::parallel_invoke([&] { docx = prefixed("site.docx: ", docx_document(d)); }, [&] { html = html_document(d); });
  KM_TRY(docx);
  return std::vector<OutputFile>{{"site.html", std::move(html)}, {"site.docx", std::move(*docx)}};
}

}  // namespace km
