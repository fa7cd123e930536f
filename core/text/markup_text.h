// Text placed in HTML or XML (the documents, the site document, the maps'
// SVG, the Word files): the characters markup gives a meaning written as
// entities, and the control characters XML cannot hold (all below a space
// but tab, line feed and carriage return) left out.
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
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
    }
  }
  return out;
}

}  // namespace km
