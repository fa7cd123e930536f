// The classic fill patterns as 8x8 bit rows and their resolution to colours.
#include <bit>
#include <cstring>

#include "platform/fill_style.h"
#include "platform/painter.h"

namespace km {

PatternRows fill_pattern_rows(int pattern) {
  // The twelve predefined patterns of the classic 16-colour libraries,
  // bit 7 leftmost. Unknown numbers fill solid.
  static constexpr std::array<PatternRows, 12> kPatterns{{
      {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  //  0 empty
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  //  1 solid
      {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  //  2 horizontal lines
      {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  //  3 light slashes
      {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  //  4 thick slashes
      {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  //  5 thick backslashes
      {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  //  6 light backslashes
      {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  //  7 hatch
      {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  //  8 cross hatch
      {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  //  9 interleave
      {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // 10 wide dots
      {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // 11 close dots
  }};
  if (pattern < 0 || pattern >= static_cast<int>(kPatterns.size())) return kPatterns[SOLID_FILL];
  return kPatterns[static_cast<std::size_t>(pattern)];
}

namespace {

static_assert(std::endian::native == std::endian::little, "pattern rows are built as little-endian words");

// For every byte of pattern bits, eight bytes in memory order: 0xFF where
// the bit is set (bit 7 first), 0 where it is clear.
constexpr std::array<std::uint64_t, 256> kBitBytes = [] {
  std::array<std::uint64_t, 256> table{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int x = 0; x < 8; ++x) {
      if (bits & (0x80 >> x)) table[static_cast<std::size_t>(bits)] |= std::uint64_t{0xFF} << (8 * x);
    }
  }
  return table;
}();

}  // namespace

FillStyle::FillStyle(int pattern, int colour) {
  const PatternRows bits = fill_pattern_rows(pattern);
  const std::uint64_t fg = static_cast<std::uint64_t>(colour & 15) * 0x0101010101010101u;
  std::uint64_t rows[8];
  for (int y = 0; y < 8; ++y) rows[y] = kBitBytes[bits[y]] & fg;
  std::memcpy(rows_.data(), rows, sizeof rows);
  // Uniform when every row is the first and the first is one byte repeated
  // (memory order does not matter for that).
  bool same = rows[0] == (rows[0] & 0xFF) * 0x0101010101010101u;
  for (int y = 1; y < 8; ++y) same &= rows[y] == rows[0];
  uniform_ = same;
}

void FillStyle::fill_span(Surface& surface, int y, int x0, int x1) const {
  if (x1 < x0) return;
  paint_span(surface, y, x0, x1);
  surface.touch_rows(y, y);
}

void FillStyle::paint_span(Surface& surface, int y, int x0, int x1) const {
  if (x1 < x0) return;
  std::uint8_t* row = surface.row(y);
  if (uniform_) {
    std::memset(row + x0, rows_[0][0], static_cast<std::size_t>(x1 - x0 + 1));
  } else {
    // Pixels up to the next multiple of 8, whole 8-pixel cells as one
    // copy each (the cell starts at column 0 of the pattern), then the rest.
    const auto& colours = rows_[y & 7];
    int x = x0;
    for (; x <= x1 && (x & 7); ++x) row[x] = colours[x & 7];
    for (; x + 7 <= x1; x += 8) std::memcpy(row + x, colours.data(), 8);
    for (; x <= x1; ++x) row[x] = colours[x & 7];
  }
}

int Painter::fill_colour_at(int x, int y) const {
  return FillStyle(state_.fill_pattern, state_.fill_colour).colour_at(x, y);
}

}  // namespace km
