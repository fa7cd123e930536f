// One-pixel lines and rectangles in the drawing colour and line style.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

// Bresenham's line: step i along the major axis puts the minor coordinate at
// the nearest pixel of the exact line, offset(i) = floor((2 i m + n) / 2n)
// for n major and m minor steps (ties towards the end point). Only the steps
// whose major coordinate lies on the surface are walked: the first offset
// comes from one division, the rest from the remainder stepping by 2m, so even
// far-away end points cost at most one screen width. The pattern phase counts
// steps from (x1, y1), whatever is clipped.
void raster_line(Surface& s, int x1, int y1, int x2, int y2, std::uint8_t colour, std::uint16_t pattern) {
  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(x2) - x1);
  const std::int64_t dy = std::llabs(static_cast<std::int64_t>(y2) - y1);
  const bool x_major = dx >= dy;
  const std::int64_t n = x_major ? dx : dy;  // steps
  const std::int64_t minor_len = x_major ? dy : dx;
  const std::int64_t a1 = x_major ? x1 : y1;  // major axis start
  const std::int64_t b1 = x_major ? y1 : x1;  // minor axis start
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
  if (i0 <= i1) {
    if (minor_len == 0 && pattern == 0xFFFF) {
      // Solid and straight along the major axis: a run of one row or column.
      if (b1 >= 0 && b1 < b_limit) {
        const int lo = static_cast<int>(std::min(a1 + sa * i0, a1 + sa * i1));
        const int hi = static_cast<int>(std::max(a1 + sa * i0, a1 + sa * i1));
        if (x_major) {
          std::memset(s.row(static_cast<int>(b1)) + lo, colour, static_cast<std::size_t>(hi - lo + 1));
        } else {
          std::uint8_t* p = s.row(lo) + b1;
          for (int y = lo; y <= hi; ++y, p += kScreenWidth) *p = colour;
        }
      }
    } else {
      // offset = q with remainder r of (2 i m + n) / 2n. Clipped starts
      // divide in 128 bits, as 2 i m can pass 64 bits for end points near the
      // limits of int; a single point (n = 0) has offset 0.
      const std::int64_t two_n = n == 0 ? 1 : 2 * n;
      std::int64_t q = 0, r = n;
      if (i0 > 0) {
        const __int128 start = static_cast<__int128>(2 * i0) * minor_len + n;
        q = static_cast<std::int64_t>(start / two_n);
        r = static_cast<std::int64_t>(start % two_n);
      }
      const std::int64_t two_m = 2 * minor_len;
      // Pixel address and its steps along both axes.
      const std::ptrdiff_t major_step = x_major ? sa : sa * kScreenWidth;
      const std::ptrdiff_t minor_step = x_major ? sb * kScreenWidth : sb;
      std::int64_t b = b1 + sb * q;
      const std::int64_t a = a1 + sa * i0;
      std::uint8_t* const base = s.row(0);
      std::ptrdiff_t at = x_major ? b * kScreenWidth + a : a * kScreenWidth + b;
      unsigned phase = static_cast<unsigned>(i0 % 16);
      for (std::int64_t i = i0; i <= i1; ++i) {
        if (((pattern >> (15 - phase)) & 1) && b >= 0 && b < b_limit) base[at] = colour;
        phase = (phase + 1) & 15;
        at += major_step;
        r += two_m;
        if (r >= two_n) {
          r -= two_n;
          b += sb;
          at += minor_step;
        }
      }
    }
  }
  s.touch_rows(static_cast<int>(std::min<std::int64_t>(y1, y2)), static_cast<int>(std::max<std::int64_t>(y1, y2)));
}

}  // namespace

void Painter::line(int x1, int y1, int x2, int y2) {
  raster_line(surface_, x1, y1, x2, y2, static_cast<std::uint8_t>(state_.colour),
              style_bits(state_.line_style, state_.line_pattern));
}

void Painter::rectangle(int left, int top, int right, int bottom) {
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
}

}  // namespace km
