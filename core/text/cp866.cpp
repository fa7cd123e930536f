/*
 * Converts whole strings between UTF-8 and CP866 at run time, using the same table and
 * per-character functions as the compile-time literals.
 */
#include "core/text/cp866.h"

namespace km {

std::string to_cp866(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // decode_utf8 moves i past each sequence, so the loop has no step of its own.
  for (std::size_t i = 0; i < utf8.size();) out += cp866_detail::encode_char(cp866_detail::decode_utf8(utf8, i));
  return out;
}

char32_t cp866_code_point(unsigned char byte) { return byte < 0x80 ? byte : cp866_detail::kUpperHalf[byte - 0x80]; }

std::string cp866_to_utf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (unsigned char b : cp866) {
    const char32_t cp = cp866_code_point(b);
    // Three bytes are enough, as no table entry exceeds 0xFFFF; byte 0x80 is U+0410 and becomes D0
    // 90.
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace km
