// Text output in the two fonts: the 8x8 bitmap font (horizontal, or turned a
// quarter turn to read upwards) and the small stroked font.
//
// Text is laid out in its own frame: u along the text from 0 to textwidth,
// v across it from 0 (top of the letters) to textheight. Horizontal text puts
// that box at (x, y) shifted by the justification. Vertical text turns the
// box a quarter turn counterclockwise and hangs it from y downwards, the
// first character lowest; with top justification the box stands left of x
// (columns x - textheight .. x - 1), which keeps the main menu's label inside
// its strip. Along the text the horizontal justification applies (left: from
// y down, centre: centred on y, right: up to y), across it the vertical one
// (top: left of x, centre: centred on x, bottom: right of x).
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/font_tables.h"
#include "platform/painter.h"

namespace km {
namespace {

using font_tables::kBitmap8x8;
using font_tables::kStrokeGlyphs;
using font_tables::kStrokes;

using font_tables::div_round;
constexpr int kScaleXNum = font_tables::kStrokeScaleXNum, kScaleXDen = font_tables::kStrokeScaleXDen;
constexpr int kScaleYNum = font_tables::kStrokeScaleYNum, kScaleYDen = font_tables::kStrokeScaleYDen;
constexpr int kSmallHeight = 11;  // cap line to below the descenders
constexpr int kBitmapSize = 8;

int small_units(std::string_view text) {
  int units = 0;
  for (unsigned char c : text) units += kStrokeGlyphs[c].advance;
  return units;
}

// Where the text frame's origin lands on the screen, and which way u and v go.
struct Placement {
  int x0, y0;     // screen position of text point (0, 0)
  bool vertical;  // u runs up the screen, v to the right
  int width;      // extent along u

  void map(int u, int v, int& sx, int& sy) const {
    if (vertical) {
      sx = x0 + v;
      sy = y0 + (width - 1 - u);
    } else {
      sx = x0 + u;
      sy = y0 + v;
    }
  }
};

int justify_shift(int justify, int extent, int centre, int end) {
  return justify == centre ? extent / 2 : justify == end ? extent : 0;
}

// Bresenham line in the given colour, always solid, clipped by the surface.
void stroke_line(Surface& s, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int step_x = x0 < x1 ? 1 : -1, step_y = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    s.set_pixel(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += step_x;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += step_y;
    }
  }
}

// Eight bytes, 0xFF where bit 7 - i of the glyph row is set: the row's ink
// as a mask over the eight pixels of its cell.
constexpr std::array<std::uint64_t, 256> kInkMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    std::array<std::uint8_t, 8> bytes{};
    for (int col = 0; col < 8; ++col) bytes[col] = (bits & (0x80 >> col)) ? 0xFF : 0;
    masks[bits] = std::bit_cast<std::uint64_t>(bytes);
  }
  return masks;
}();

// Horizontal text row by row: a cell wholly on the surface takes its eight
// pixels at once through the ink mask, a cell across an edge pixel by pixel.
void draw_bitmap_row_major(Surface& s, const Placement& at, std::string_view text, std::uint8_t colour) {
  const std::uint64_t ink = 0x0101010101010101ull * colour;
  const int top = std::max(at.y0, 0), bottom = std::min(at.y0 + kBitmapSize, kScreenHeight) - 1;
  for (int y = top; y <= bottom; ++y) {
    const int glyph_row = y - at.y0;
    std::uint8_t* row = s.row(y);
    std::int64_t x = at.x0;
    for (unsigned char c : text) {
      const unsigned bits = kBitmap8x8[c][glyph_row];
      if (x >= 0 && x <= kScreenWidth - kBitmapSize) {
        const std::uint64_t mask = kInkMasks[bits];
        std::uint64_t pixels;
        std::memcpy(&pixels, row + x, 8);
        pixels = (pixels & ~mask) | (ink & mask);
        std::memcpy(row + x, &pixels, 8);
      } else if (x < kScreenWidth && x > -kBitmapSize) {
        for (int col = 0; col < kBitmapSize; ++col)
          if ((bits & (0x80u >> col)) && x + col >= 0 && x + col < kScreenWidth) row[x + col] = colour;
      }
      x += kBitmapSize;
    }
  }
  if (top <= bottom) s.touch_rows(top, bottom);
}

void draw_bitmap_text(Surface& s, const Placement& at, std::string_view text, std::uint8_t colour) {
  if (!at.vertical) {
    draw_bitmap_row_major(s, at, text, colour);
    return;
  }
  int u = 0;
  for (unsigned char c : text) {
    const auto& glyph = kBitmap8x8[c];
    for (int row = 0; row < kBitmapSize; ++row) {
      const unsigned bits = glyph[row];
      if (!bits) continue;
      for (int col = 0; col < kBitmapSize; ++col) {
        if (!(bits & (0x80u >> col))) continue;
        int sx, sy;
        at.map(u + col, row, sx, sy);
        s.set_pixel(sx, sy, colour);
      }
    }
    u += kBitmapSize;
  }
}

void draw_small_text(Surface& s, const Placement& at, std::string_view text, std::uint8_t colour) {
  int pen = 0;  // Hershey units from the start of the text
  for (unsigned char c : text) {
    const auto& glyph = kStrokeGlyphs[c];
    for (int k = 0; k < glyph.count; ++k) {
      const auto& st = kStrokes[glyph.first + k];
      int ax, ay, bx, by;
      at.map(div_round((pen + st.x0) * kScaleXNum, kScaleXDen), div_round(st.y0 * kScaleYNum, kScaleYDen), ax, ay);
      at.map(div_round((pen + st.x1) * kScaleXNum, kScaleXDen), div_round(st.y1 * kScaleYNum, kScaleYDen), bx, by);
      stroke_line(s, ax, ay, bx, by, colour);
    }
    pen += glyph.advance;
  }
}

}  // namespace

int Painter::textwidth(std::string_view text) const {
  if (state_.font == SMALL_FONT) return div_round(small_units(text) * kScaleXNum, kScaleXDen);
  return kBitmapSize * static_cast<int>(text.size());
}

int Painter::textheight(std::string_view) const { return state_.font == SMALL_FONT ? kSmallHeight : kBitmapSize; }

void Painter::outtextxy(int x, int y, std::string_view text) {
  if (text.empty()) return;
  const int width = textwidth(text), height = textheight(text);
  Placement at{0, 0, state_.direction == VERT_DIR, width};
  const int along = justify_shift(state_.justify_h, width, CENTER_TEXT, RIGHT_TEXT);
  if (at.vertical) {
    // Top justification puts the box left of x, bottom right of x.
    const int across = justify_shift(state_.justify_v, height, VCENTER_TEXT, TOP_TEXT);
    at.x0 = x - across;
    at.y0 = y - along;
  } else {
    const int across = justify_shift(state_.justify_v, height, VCENTER_TEXT, BOTTOM_TEXT);
    at.x0 = x - along;
    at.y0 = y - across;
  }
  const auto colour = static_cast<std::uint8_t>(state_.colour);
  if (state_.font == SMALL_FONT)
    draw_small_text(surface_, at, text, colour);
  else
    draw_bitmap_text(surface_, at, text, colour);
}

}  // namespace km
