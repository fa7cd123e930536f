// A calculation's document as an A4 PDF (cairo, pango, DejaVu Sans).
#pragma once

#include <functional>
#include <string>

#include "core/documents/document.h"
#include "core/result.h"

namespace km {

Result<std::string> pdf_document(const Document& d);

// The same, calling `counted` once the pages are counted and the tables
// measured, before the drawing: a caller holds back work that would slow the
// measuring threads until then.
Result<std::string> pdf_document_counted(const Document& d, const std::function<void()>& counted);

}  // namespace km
