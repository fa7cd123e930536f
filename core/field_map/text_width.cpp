/*
 * Estimates the width of a line of text without a font. text_width decodes the UTF-8 bytes into
 * characters, adds up the em width that advance gives for each, and scales the sum by the type
 * size and a factor for bold.
 */
#include "core/field_map/text_width.h"

#include <cstdint>

namespace km {
namespace {

// Advance widths in ems of DejaVu Sans by class of character.
double advance(char32_t c) {
  // The first match wins, so single letters must be tested before the ranges that contain them: W
  // gets 0.95, not the 0.70 of A to Z.
  if (c == ' ' || c == '.' || c == ',' || c == ':' || c == ';' || c == '\'' || c == '|') return 0.32;
  if (c == 'i' || c == 'l' || c == 'j' || c == 'I' || c == '!') return 0.28;
  if (c == 'f' || c == 't' || c == 'r' || c == '(' || c == ')' || c == '-' || c == '[' || c == ']') return 0.40;
  if (c >= '0' && c <= '9') return 0.64;
  if (c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == '%') return 0.95;
  if (c >= 'A' && c <= 'Z') return 0.70;
  if (c == '+' || c == '=' || c == '<' || c == '>' || c == '~') return 0.84;
  if (c < 0x80) return 0.60;
  if (c == U'№') return 1.15;
  if (c == U'—') return 1.0;
  if (c == U'«' || c == U'»') return 0.56;
  if (c == U'×') return 0.84;
  if (c == U'ш' || c == U'щ' || c == U'ж' || c == U'ы' || c == U'ю' || c == U'м') return 0.82;
  if (c == U'Ш' || c == U'Щ' || c == U'Ж' || c == U'Ы' || c == U'Ю' || c == U'М') return 1.0;
  if (c >= U'А' && c <= U'Я') return 0.72;
  if (c == U'г' || c == U'т' || c == U'з' || c == U'с' || c == U'к' || c == U'л') return 0.56;
  if (c >= U'а' && c <= U'я') return 0.62;
  return 0.65;
}

}  // namespace

double text_width(std::string_view utf8, double size, bool bold) {
  double ems = 0;
  for (std::size_t k = 0; k < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[k]);
    char32_t c = b;
    std::size_t length = 1;
    if (b >= 0xF0)
      c = b & 0x07, length = 4;
    else if (b >= 0xE0)
      c = b & 0x0F, length = 3;
    else if (b >= 0xC0)
      c = b & 0x1F, length = 2;
    // Each continuation byte adds six bits: D0 9C gives 0x10, then 0x41C, the Cyrillic М. The
    // bound on k + m stops a sequence cut off at the end from reading past the text.
    for (std::size_t m = 1; m < length && k + m < utf8.size(); ++m)
      c = (c << 6) | (static_cast<unsigned char>(utf8[k + m]) & 0x3F);
    ems += advance(c);
    k += length;
  }
  return ems * size * (bold ? 1.09 : 1.0);
}

}  // namespace km
