// The parts of a Word file besides its body: the content types, the
// relationships, the styles the body names, the footer with "Страница N из
// M" (the PAGE and NUMPAGES fields) and the document's properties (title
// and program, no date, so that the same document gives the same bytes).
#pragma once

#include <string>
#include <string_view>

#include "documents/docx_body.h"

namespace km {

// `landscape`: the document has pages in landscape, whose footer is a part
// of its own (kDocxLandscapeFooterPart).
std::string docx_content_types(bool landscape);
std::string docx_package_relationships();
// word/_rels/document.xml.rels: the styles, the footers and the pictures.
std::string docx_document_relationships(const std::vector<DocxPicture>& pictures, bool landscape);
std::string docx_styles();
std::string docx_footer(bool landscape);
std::string docx_core_properties(std::string_view title);

}  // namespace km
