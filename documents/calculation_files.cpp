/*
 * Renders one document as PDF and HTML in memory. The PDF comes first because its failure ends the
 * call, with the file name put before the error and no files returned.
 */
#include "documents/calculation_files.h"

#include "core/documents/html_document.h"
#include "documents/pdf_document.h"

namespace km {

Result<std::vector<DocumentFile>> document_files(const Document& d, const std::string& stem) {
  Result<std::string> pdf = pdf_document(d);
  if (!pdf) return Failure{stem + ".pdf: " + pdf.error()};
  std::vector<DocumentFile> files;
  files.push_back({stem + ".html", html_document(d)});
  files.push_back({stem + ".pdf", std::move(*pdf)});
  return files;
}

}  // namespace km
