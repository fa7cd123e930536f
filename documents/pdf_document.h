// A calculation's document as an A4 PDF (cairo, pango, DejaVu Sans).
#pragma once

#include <string>

#include "core/documents/document.h"
#include "core/result.h"

namespace km {

Result<std::string> pdf_document(const Document& d);

}  // namespace km
