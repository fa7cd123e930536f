// A calculation's document as a Word file (Office Open XML, A4): the same
// content as the HTML and the PDF, with tables Word can edit, whose header
// row repeats on each page, the drawings as pictures and "Страница N из M"
// in the footer. The same document gives the same bytes.
#pragma once

#include <string>
#include <string_view>

#include "core/documents/document.h"
#include "core/result.h"
#include "documents/docx_body.h"

namespace km {

Result<std::string> docx_document(const Document& d);

// The Word file of a body built block by block (with pages in landscape
// where it asks for them), titled `title` in its properties.
Result<std::string> docx_file(const DocxBody& body, std::string_view title);

}  // namespace km
