// The fill style of one drawing operation, resolved to colours: for every
// row of the 8x8 pattern the colours of its eight columns. Patterns are
// aligned to the screen (pixel (x, y) takes row y % 8, column x % 8), so
// neighbouring fills line up.
#pragma once

#include <array>
#include <cstdint>

#include "platform/surface.h"

namespace km {

class FillStyle {
 public:
  FillStyle(int pattern, int colour);

  std::uint8_t colour_at(int x, int y) const { return rows_[y & 7][x & 7]; }
  bool uniform() const { return uniform_; }
  // Paints columns [x0, x1] of row y, already clipped to the surface.
  void fill_span(Surface& surface, int y, int x0, int x1) const;
  // The same without reporting the change: the caller calls touch_rows.
  void paint_span(Surface& surface, int y, int x0, int x1) const;

 private:
  std::array<std::array<std::uint8_t, 8>, 8> rows_{};
  bool uniform_ = false;  // every pixel the same colour: spans are a memset
};

}  // namespace km
