// A document as one self-contained HTML file in UTF-8: styles inline,
// drawings as inline SVG, laid out to print on A4.
#pragma once

#include <string>

#include "core/documents/document.h"

namespace km {

std::string html_document(const Document& d);

// A drawing as an SVG element.
std::string svg_figure(const Figure& f);

}  // namespace km
