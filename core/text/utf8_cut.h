// Cutting UTF-8 text for a message: a cut never falls inside a character, so
// what is shown stays valid UTF-8 wherever the text was.
#pragma once

#include <cstddef>
#include <string_view>

namespace km {

// The longest start of `text` of at most `limit` bytes that ends on a
// character boundary.
constexpr std::string_view utf8_prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  // Back over continuation bytes (10xxxxxx), at most the three of a character.
  for (int k = 0; k < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++k) --end;
  return text.substr(0, end);
}

}  // namespace km
