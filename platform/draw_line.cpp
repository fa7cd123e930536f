// One-pixel lines and rectangles in the drawing colour and line style.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/painter.h"

namespace km {
namespace {

// 16-bit on/off patterns of the line styles, most significant bit first.
std::uint16_t style_bits(int style, unsigned user_pattern) {
  switch (style) {
    case DOTTED_LINE: return 0xCCCC;
    case 2: return 0xFC78;  // centre line
    case 3: return 0xF8F8;  // dashed
    case 4: return static_cast<std::uint16_t>(user_pattern);
    default: return 0xFFFF;
  }
}

// Bresenham's line in closed form: step i along the major axis puts the
// minor coordinate at the nearest pixel of the exact line (ties towards the
// end point). The closed form lets the steps off the surface be skipped
// outright, so even far-away end points cost at most one screen width.
// The pattern phase counts steps from (x1, y1), whatever is clipped.
void raster_line(Surface& s, int x1, int y1, int x2, int y2, std::uint8_t colour, std::uint16_t pattern) {
  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(x2) - x1);
  const std::int64_t dy = std::llabs(static_cast<std::int64_t>(y2) - y1);
  const bool x_major = dx >= dy;
  const std::int64_t n = x_major ? dx : dy;          // steps
  const std::int64_t minor_len = x_major ? dy : dx;
  const std::int64_t a1 = x_major ? x1 : y1;          // major axis start
  const std::int64_t b1 = x_major ? y1 : x1;          // minor axis start
  const int sa = (x_major ? x2 >= x1 : y2 >= y1) ? 1 : -1;
  const int sb = (x_major ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  const std::int64_t a_limit = x_major ? kScreenWidth : kScreenHeight;
  const std::int64_t b_limit = x_major ? kScreenHeight : kScreenWidth;

  // Steps whose major coordinate lies on the surface.
  std::int64_t i0, i1;
  if (sa > 0) {
    i0 = -a1;
    i1 = a_limit - 1 - a1;
  } else {
    i0 = a1 - (a_limit - 1);
    i1 = a1;
  }
  i0 = std::max<std::int64_t>(i0, 0);
  i1 = std::min(i1, n);
  for (std::int64_t i = i0; i <= i1; ++i) {
    if (!((pattern >> (15 - i % 16)) & 1)) continue;
    const std::int64_t offset = n == 0 ? 0 : (2 * i * minor_len + n) / (2 * n);
    const std::int64_t a = a1 + sa * i;
    const std::int64_t b = b1 + sb * offset;
    if (b < 0 || b >= b_limit) continue;
    const int x = static_cast<int>(x_major ? a : b);
    const int y = static_cast<int>(x_major ? b : a);
    s.row(y)[x] = colour;
  }
  s.touch_rows(static_cast<int>(std::min<std::int64_t>(y1, y2)), static_cast<int>(std::max<std::int64_t>(y1, y2)));
}

}  // namespace

void Painter::line(int x1, int y1, int x2, int y2) {
  raster_line(surface_, x1, y1, x2, y2, static_cast<std::uint8_t>(state_.colour), style_bits(state_.line_style, state_.line_pattern));
}

void Painter::rectangle(int left, int top, int right, int bottom) {
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
}

}  // namespace km
