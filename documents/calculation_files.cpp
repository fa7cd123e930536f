#include "documents/calculation_files.h"

#include "core/documents/html_document.h"
#include "documents/docx_document.h"
#include "documents/pdf_document.h"

namespace km {

Result<std::vector<OutputFile>> document_files(const Document& d, const std::string& stem) {
  Result<std::string> pdf = pdf_document(d);
  if (!pdf) return Failure{stem + ".pdf: " + pdf.error()};
  Result<std::string> docx = docx_document(d);
  if (!docx) return Failure{stem + ".docx: " + docx.error()};
  std::vector<OutputFile> files;
  files.push_back({stem + ".html", html_document(d)});
  files.push_back({stem + ".pdf", std::move(*pdf)});
  files.push_back({stem + ".docx", std::move(*docx)});
  return files;
}

}  // namespace km
