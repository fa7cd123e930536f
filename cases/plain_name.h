// A case's name as a directory name of its own: not empty, not "." or "..",
// no slash, backslash or control character, within the file-name limit.
// Names that outputs show (a site's, a substance's, a source's ...) and codes
// that become parts of file names have rules of their own below.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace km {

inline bool plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || b < 0x20 || b == 0x7F;
  });
}

// A shown name holds at most this many characters.
inline constexpr std::size_t kMostNameCharacters = 200;

// Why a shown name (valid UTF-8) is refused, or nothing: a C0 control
// character or DEL (boxes in a PDF, an SVG that is no XML), a bidirectional
// control (it turns a heading around), more than kMostNameCharacters
// characters (the documents' layout grows with the square of a length).
inline std::optional<std::string> shown_name_fault(std::string_view name) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++characters) {
    const auto b = static_cast<unsigned char>(name[i]);
    const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    std::uint32_t code = length == 1 ? b : b & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length && i + k < name.size(); ++k)
      code = code << 6 | (static_cast<unsigned char>(name[i + k]) & 0x3F);
    char hex[16];
    if (code < 0x20 || code == 0x7F) {
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
      return "a control character (" + std::string(hex) + ") at character " + std::to_string(characters + 1);
    }
    if (code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
        (code >= 0x2066 && code <= 0x2069)) {
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
      return "a bidirectional control (" + std::string(hex) + ") at character " + std::to_string(characters + 1);
    }
    i += length;
  }
  if (characters > kMostNameCharacters)
    return std::to_string(characters) + " characters, more than " + std::to_string(kMostNameCharacters);
  return std::nullopt;
}

// A substance's or group's code, which becomes part of file names: 1 to 16
// Latin letters, digits, '-' or '_'.
inline constexpr std::size_t kMostCodeCharacters = 16;

inline bool plain_code(std::string_view code) {
  return !code.empty() && code.size() <= kMostCodeCharacters && std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

}  // namespace km
