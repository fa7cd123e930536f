// The glyph tables of the two screen fonts, generated at build time:
//  - the 8x8 bitmap font from the Debian console font CyrSlav-VGA8
//    (console-setup-linux), one glyph per code page 866 byte;
//  - the small stroked font: letters, digits and common punctuation drawn on
//    the pixel grid by the generator, the other signs from the Hershey
//    simplex Roman (hershey-fonts-data).
#pragma once

#include <array>
#include <cstdint>

namespace km::font_tables {

// 8 rows, top first; bit 7 of a row is its leftmost pixel.
using BitmapGlyph = std::array<std::uint8_t, 8>;
extern const std::array<BitmapGlyph, 256> kBitmap8x8;

// One straight stroke in Hershey units: x from the glyph's left edge, y from
// the cap line down (0 = top of the capitals, 21 = baseline, 28 = lowest
// descender; accents reach a little above 0). A zero-length stroke is a dot.
struct Stroke {
  std::int8_t x0, y0, x1, y1;
};

struct StrokeGlyph {
  std::uint8_t advance;  // in Hershey units
  std::uint16_t first;   // index of the first stroke in kStrokes
  std::uint16_t count;   // strokes of this glyph (0: nothing drawn)
};

extern const std::array<StrokeGlyph, 256> kStrokeGlyphs;
extern const Stroke kStrokes[];

// The small font's scale: 3/10 pixel per unit across, 7/20 down, so capitals
// are 8 pixel rows high (0-7) and the lower case 6 (2-7). Every advance is a
// multiple of kStrokeScaleXDen units, so each glyph lands on the same pixels
// wherever it stands.
inline constexpr int kStrokeScaleXNum = 3, kStrokeScaleXDen = 10;
inline constexpr int kStrokeScaleYNum = 7, kStrokeScaleYDen = 20;

// n / d rounded to nearest, halves upwards, for any sign of n (d > 0): how
// units become pixels.
constexpr int div_round(int n, int d) {
  const int q = (2 * n + d) / (2 * d);
  return (2 * n + d) % (2 * d) < 0 ? q - 1 : q;
}

}  // namespace km::font_tables
