/*
 * Renders one document as HTML, PDF and DOCX at the same time and returns the three as files named
 * after the stem, or the failure of the PDF or else of the DOCX.
 */
#include "documents/calculation_files.h"

#include <tbb/parallel_invoke.h>

#include "core/documents/html_document.h"
#include "documents/docx_document.h"
#include "documents/pdf_document.h"

namespace km {

Result<std::vector<OutputFile>> document_files(const Document& d, const std::string& stem) {
  // The three files side by side (on the threads of the caller's arena).
  Result<std::string> pdf = std::string(), docx = std::string();
  std::string html;
  // parallel_invoke returns only when all three lambdas have ended, and each writes just its own
  // variable, so the captures by reference need no lock.
  tbb::parallel_invoke([&] { pdf = prefixed(stem + ".pdf: ", pdf_document(d)); },
                       [&] { docx = prefixed(stem + ".docx: ", docx_document(d)); }, [&] { html = html_document(d); });
  KM_TRY(pdf);
  KM_TRY(docx);
  std::vector<OutputFile> files;
  files.push_back({stem + ".html", std::move(html)});
  files.push_back({stem + ".pdf", std::move(*pdf)});
  files.push_back({stem + ".docx", std::move(*docx)});
  return files;
}

}  // namespace km
