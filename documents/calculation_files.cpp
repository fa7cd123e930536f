#include "documents/calculation_files.h"

#include "core/documents/html_document.h"
#include "documents/docx_document.h"
#include "documents/pdf_document.h"

namespace km {

Result<std::vector<OutputFile>> document_files(const Document& d, const std::string& stem) {
  KM_TRY_ASSIGN(pdf, prefixed(stem + ".pdf: ", pdf_document(d)));
  KM_TRY_ASSIGN(docx, prefixed(stem + ".docx: ", docx_document(d)));
  std::vector<OutputFile> files;
  files.push_back({stem + ".html", html_document(d)});
  files.push_back({stem + ".pdf", std::move(pdf)});
  files.push_back({stem + ".docx", std::move(docx)});
  return files;
}

}  // namespace km
