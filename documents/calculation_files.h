// The document files of one calculation: NAME.html, NAME.pdf and NAME.docx
// with the same content.
#pragma once

#include <string>
#include <vector>

#include "core/documents/calculation_documents.h"
#include "core/output_file.h"
#include "core/result.h"

namespace km {

// `d` as STEM.html, STEM.pdf and STEM.docx.
Result<std::vector<OutputFile>> document_files(const Document& d, const std::string& stem);

}  // namespace km
