/*
 * Changes pixels and palette while advancing a generation counter, which lets a reader tell
 * whether anything was altered since it last looked. Colour indices are masked to 4 bits and
 * palette components to 6 on the way in.
 */
#include "platform/surface.h"

#include <cstring>

namespace km {

Palette standard_palette() {
  // 6-bit values of the classic 16-colour set.
  return Palette{{{0, 0, 0},
                  {0, 0, 42},
                  {0, 42, 0},
                  {0, 42, 42},
                  {42, 0, 0},
                  {42, 0, 42},
                  {42, 21, 0},
                  {42, 42, 42},
                  {21, 21, 21},
                  {21, 21, 63},
                  {21, 63, 21},
                  {21, 63, 63},
                  {63, 21, 21},
                  {63, 21, 63},
                  {63, 63, 21},
                  {63, 63, 63}}};
}

Rgb8 to_rgb8(Rgb6 c) {
  auto widen = [](std::uint8_t v) {
    // Repeating the top two bits at the bottom stretches the range to the full 0 to 255: 21
    // becomes 85, 42 becomes 170 and 63 becomes 255.
    v &= 63;
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
  };
  return {widen(c.r), widen(c.g), widen(c.b)};
}

Surface::Surface() : palette_(standard_palette()) {}

void Surface::fill_span(int y, int x0, int x1, std::uint8_t colour) {
  // Both ends are inclusive, so equal ends paint one pixel. Nothing is clipped here: the caller
  // keeps the span within the row.
  if (x1 < x0) return;
  std::memset(row(y) + x0, colour & 15, static_cast<std::size_t>(x1 - x0 + 1));
  band_generation_[y / kBandRows] = ++generation_;
}

void Surface::clear(std::uint8_t colour) {
  pixels_.fill(colour & 15);
  touch();
}

void Surface::set_palette_entry(int index, Rgb6 value) {
  palette_[index & 15] = {static_cast<std::uint8_t>(value.r & 63), static_cast<std::uint8_t>(value.g & 63),
                          static_cast<std::uint8_t>(value.b & 63)};
  // No band is marked, because the stored colour indices stay the same.
  ++generation_;
}

}  // namespace km
