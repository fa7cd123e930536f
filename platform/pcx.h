// ZSoft PCX pictures: 16 colours in 4 bit planes, run-length encoded.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/surface.h"

namespace km {

// Pictures are drawn on the 640x480 screen: a larger one is malformed and is
// refused before anything is decoded.
inline constexpr int kMaxPictureWidth = kScreenWidth;
inline constexpr int kMaxPictureHeight = kScreenHeight;

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height palette indices 0-15
  std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Decodes a 16-colour, 4-plane PCX file; nothing for anything malformed or
// truncated: a picture larger than the screen, plane rows whose length does
// not fit the width (its bytes, rounded up to an even count), data that ends
// early.
std::optional<IndexedImage> decode_pcx(std::span<const std::uint8_t> bytes);

// Encodes an image (indices 0-15) as a 16-colour, 4-plane RLE PCX file; an
// image larger than the screen is cut to it.
std::vector<std::uint8_t> encode_pcx(const IndexedImage& image, const Palette& palette);

// Draws an image with its upper-left corner at (x, y), clipped.
void blit_indexed(Surface& surface, const IndexedImage& image, int x, int y);

}  // namespace km
