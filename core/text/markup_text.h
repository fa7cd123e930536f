// Text placed in HTML or XML (the documents, the site document, the maps'
// SVG): the five characters markup gives a meaning written as entities.
#pragma once

#include <string>
#include <string_view>

namespace km {

inline std::string markup_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace km
