// The glyph tables of the two screen fonts, generated at build time:
//  - the 8x8 bitmap font from the Debian console font CyrSlav-VGA8
//    (console-setup-linux), one glyph per code page 866 byte;
//  - the small stroked font from the Hershey fonts (hershey-fonts-data):
//    simplex Roman for ASCII and the Latin look-alike letters, the Hershey
//    Cyrillic with its doubled strokes and serifs thinned for the rest.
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
  std::uint8_t advance;      // in Hershey units
  std::uint16_t first;       // index of the first stroke in kStrokes
  std::uint16_t count;       // strokes of this glyph (0: nothing drawn)
};

extern const std::array<StrokeGlyph, 256> kStrokeGlyphs;
extern const Stroke kStrokes[];

// Hershey units of the cap line to baseline and cap line to descender line.
inline constexpr int kStrokeCapUnits = 21;
inline constexpr int kStrokeDepthUnits = 28;

}  // namespace km::font_tables
