#include "cases/json_text.h"

#include <algorithm>
#include <charconv>

namespace km {

void JsonText::grow(std::size_t n) {
  // Room for a case with 100-point profiles (about 14 KB) at once, then doubling.
  constexpr std::size_t kFirstRoom = 16 << 10;
  out_.resize(std::max({out_.size() * 2, at_ + n, kFirstRoom}));
}

void JsonText::text(std::string_view s) {
  // Each byte takes at most six ("\u001F").
  char* at = value(s.size() * 6 + 2);
  *at++ = '"';
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && c != '"' && c != '\\') {
      *at++ = c;
      continue;
    }
    *at++ = '\\';
    switch (c) {
      case '"': *at++ = '"'; break;
      case '\\': *at++ = '\\'; break;
      case '\b': *at++ = 'b'; break;
      case '\t': *at++ = 't'; break;
      case '\n': *at++ = 'n'; break;
      case '\f': *at++ = 'f'; break;
      case '\r': *at++ = 'r'; break;
      default: {
        static constexpr char kHex[] = "0123456789ABCDEF";
        at = copy(at, "u00");
        *at++ = kHex[b >> 4];
        *at++ = kHex[b & 15];
      }
    }
  }
  *at++ = '"';
  advance(at);
}

void JsonText::whole(std::int64_t v) {
  constexpr std::size_t kDigits = 20;  // a sign and 19 digits
  char* at = value(kDigits);
  advance(std::to_chars(at, at + kDigits, v).ptr);
}

}  // namespace km
