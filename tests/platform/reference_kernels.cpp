/*
 * Draws lines, arcs, ellipses, text and flood fills pixel by pixel on the Surface passed in,
 * keeping no state between calls. Curves start in arc_pixels, which returns a connected, thinned
 * list of points; ellipse plots that list, while fillellipse first derives the left and right
 * bounds of each row from it. Both fills paint their spans through FillStyle, and floodfill
 * records what it has covered in a VisitedMask instead of judging by the painted colours. Line
 * writes straight into the rows and reports the touched range itself.
 */
#include "reference_kernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>

#include "platform/fill_style.h"
#include "platform/font_tables.h"

namespace km::reference {
namespace {

// Diagonal neighbours count, and so does the same point.
bool adjacent(Point a, Point b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }
// Widening before abs keeps the most negative int from overflowing. The sign is dropped and the
// size capped: -40 gives 40.
int clamp_radius(int r) { return std::min(std::abs(static_cast<long long>(r)), 32767LL); }

}  // namespace

// Closed-form Bresenham: one division per pixel.
void line(Surface& s, int x1, int y1, int x2, int y2, std::uint8_t colour, std::uint16_t pattern) {
  // 64-bit differences, because two ints can lie further apart than an int can hold.
  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(x2) - x1);
  const std::int64_t dy = std::llabs(static_cast<std::int64_t>(y2) - y1);
  const bool x_major = dx >= dy;
  const std::int64_t n = x_major ? dx : dy;
  const std::int64_t minor_len = x_major ? dy : dx;
  const std::int64_t a1 = x_major ? x1 : y1;
  const std::int64_t b1 = x_major ? y1 : x1;
  const int sa = (x_major ? x2 >= x1 : y2 >= y1) ? 1 : -1;
  const int sb = (x_major ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  const std::int64_t a_limit = x_major ? kScreenWidth : kScreenHeight;
  const std::int64_t b_limit = x_major ? kScreenHeight : kScreenWidth;
  std::int64_t i0, i1;
  // Solves for the steps whose major coordinate is on the screen, so off-screen stretches cost no
  // iterations: a line going right from x = -10 starts at step 10.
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
    // Bit 15 belongs to the line's first pixel. Since i counts from the real start and not from
    // the clipped one, clipping doesn't shift the dashes.
    if (!((pattern >> (15 - i % 16)) & 1)) continue;
    // Rounds i * minor_len / n to the nearest integer, halves up: with n = 4 and minor_len = 2,
    // steps 0 to 4 give 0, 1, 1, 2, 2. A single point has n = 0 and must skip the division.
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

// Samples by sine and cosine, bridged and thinned.
std::vector<Point> arc_pixels(int x, int y, ArcSpan span, int rx, int ry) {
  rx = clamp_radius(rx);
  ry = clamp_radius(ry);
  const double turn = (span.end - span.start) * std::numbers::pi / 180.0;
  // About one sample per pixel of arc length on the larger radius: a full turn at radius 100 takes
  // 629 steps. The lower clamp of 1 keeps an empty span from dividing by zero below.
  const double wanted = std::ceil(turn * std::max({rx, ry, 1}));
  const long long steps = std::clamp<long long>(static_cast<long long>(wanted), 1, 1 << 18);
  std::vector<Point> raw;
  auto add = [&raw](Point p) {
    if (raw.empty() || !(raw.back() == p)) raw.push_back(p);
  };
  for (long long k = 0; k <= steps; ++k) {
    const double degrees =
        span.start + static_cast<double>(span.end - span.start) * static_cast<double>(k) / static_cast<double>(steps);
    const Point p = arc_point(x, y, rx, ry, degrees);
    if (!raw.empty() && !adjacent(raw.back(), p)) {
      // A copy, not a reference, because add may reallocate raw while the gap is being bridged.
      const Point from = raw.back();
      const int n = std::max(std::abs(p.x - from.x), std::abs(p.y - from.y));
      for (int i = 1; i < n; ++i)
        add({from.x + static_cast<int>(std::lround(static_cast<double>(p.x - from.x) * i / n)),
             from.y + static_cast<int>(std::lround(static_cast<double>(p.y - from.y) * i / n))});
    }
    add(p);
  }
  std::vector<Point> thin;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const bool inner = i > 0 && i + 1 < raw.size();
    // Drops the corner of a staircase: in (0,0), (1,0), (1,1) the middle point goes, as its
    // neighbours already touch. A point visited out and back, as in A, B, A, stays because its
    // neighbours are equal. The first point is always kept, so thin.back() is valid here.
    if (inner && adjacent(thin.back(), raw[i + 1]) && !(thin.back() == raw[i + 1])) continue;
    thin.push_back(raw[i]);
  }
  return thin;
}

void ellipse(Surface& s, int x, int y, int stangle, int endangle, int xradius, int yradius, std::uint8_t colour) {
  const ArcSpan span = normalise_arc(stangle, endangle);
  for (Point p : reference::arc_pixels(x, y, span, xradius, yradius)) s.set_pixel(p.x, p.y, colour);
}

void fillellipse(Surface& s, int x, int y, int xradius, int yradius, int fill_pattern, int fill_colour,
                 std::uint8_t colour) {
  const std::vector<Point> outline = reference::arc_pixels(x, y, {0, 360}, xradius, yradius);
  // Must be the same clamp as in arc_pixels, or the row index below could leave the arrays. With y
  // = 100 and ry = 3, row 98 has index 1.
  const int ry = clamp_radius(yradius);
  // Starting with left at the maximum and right at the minimum marks a row without outline points,
  // since left then exceeds right.
  std::vector<int> left(static_cast<std::size_t>(2 * ry + 1), std::numeric_limits<int>::max());
  std::vector<int> right(left.size(), std::numeric_limits<int>::min());
  for (Point p : outline) {
    const auto r = static_cast<std::size_t>(p.y - (y - ry));
    left[r] = std::min(left[r], p.x);
    right[r] = std::max(right[r], p.x);
  }
  const FillStyle style(fill_pattern, fill_colour);
  for (std::size_t r = 0; r < left.size(); ++r) {
    const int row = y - ry + static_cast<int>(r);
    if (row < 0 || row >= kScreenHeight || left[r] > right[r]) continue;
    style.fill_span(s, row, std::max(left[r], 0), std::min(right[r], kScreenWidth - 1));
  }
  // The outline comes last, so it covers the edge of the fill.
  for (Point p : outline) s.set_pixel(p.x, p.y, colour);
}

void bitmap_text(Surface& s, const DrawingState& state, int x, int y, std::string_view text) {
  if (text.empty()) return;
  const int width = 8 * static_cast<int>(text.size()), height = 8;
  const bool vertical = state.direction == VERT_DIR;
  auto shift = [](int justify, int extent, int centre, int end) {
    return justify == centre ? extent / 2 : justify == end ? extent : 0;
  };
  // The horizontal justification applies along the text in both directions; for vertical text it
  // therefore moves the start in y.
  const int along = shift(state.justify_h, width, CENTER_TEXT, RIGHT_TEXT);
  int x0, y0;
  if (vertical) {
    x0 = x - shift(state.justify_v, height, VCENTER_TEXT, TOP_TEXT);
    y0 = y - along;
  } else {
    x0 = x - along;
    y0 = y - shift(state.justify_v, height, VCENTER_TEXT, BOTTOM_TEXT);
  }
  const auto colour = static_cast<std::uint8_t>(state.colour);
  int u = 0;
  // Unsigned, so codes from 128 up index the upper half of the font and not negative positions.
  for (unsigned char c : text) {
    const auto& glyph = font_tables::kBitmap8x8[c];
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if (!(glyph[row] & (0x80u >> col))) continue;
        const int pu = u + col;
        // Vertical text is the glyph turned a quarter anticlockwise: glyph rows run along x and
        // the text climbs. For two characters, column 0 lands at y0 + 15.
        if (vertical)
          s.set_pixel(x0 + row, y0 + (width - 1 - pu), colour);
        else
          s.set_pixel(x0 + pu, y0 + row, colour);
      }
    }
    u += 8;
  }
}

namespace {

// One bit per pixel, rows of ten 64-bit words.
class VisitedMask {
 public:
  VisitedMask() : words_(static_cast<std::size_t>(kWordsPerRow * kScreenHeight), 0) {}

  void set(int y, int x0, int x1) {  // columns [x0, x1]
    std::uint64_t* row = row_words(y);
    for (int w = x0 >> 6; w <= x1 >> 6; ++w) {
      // Bounds within this word: columns 60 to 70 take bits 60 to 63 of word 0 and bits 0 to 6 of
      // word 1.
      const int lo = std::max(x0, w << 6) & 63, hi = std::min(x1, (w << 6) + 63) & 63;
      // A full word needs its own case, since shifting by 64 is undefined.
      const std::uint64_t ones = hi == 63 ? ~0ULL : (1ULL << (hi + 1)) - 1;
      row[w] |= ones & ~((1ULL << lo) - 1);
    }
  }
  // First column >= x with the wanted bit value, or `limit` if none before it.
  int next(int y, int x, int limit, bool set) const {
    const std::uint64_t* row = row_words(y);
    for (int w = x >> 6; (w << 6) < limit; ++w) {
      // Looking for a clear bit is looking for a set one in the inverted word. Columns before x
      // are masked off in the first word only, and the result is capped because a hit may lie past
      // the limit.
      std::uint64_t bits = set ? row[w] : ~row[w];
      if (w == x >> 6) bits &= ~0ULL << (x & 63);
      if (bits) return std::min((w << 6) + std::countr_zero(bits), limit);
    }
    return limit;
  }
  // Last visited column <= x, or -1.
  int previous_set(int y, int x) const {
    const std::uint64_t* row = row_words(y);
    for (int w = x >> 6; w >= 0; --w) {
      std::uint64_t bits = row[w];
      if (w == x >> 6 && (x & 63) != 63) bits &= (1ULL << ((x & 63) + 1)) - 1;
      if (bits) return (w << 6) + 63 - std::countl_zero(bits);
    }
    return -1;
  }

 private:
  static constexpr int kWordsPerRow = (kScreenWidth + 63) / 64;
  std::uint64_t* row_words(int y) { return words_.data() + y * kWordsPerRow; }
  const std::uint64_t* row_words(int y) const { return words_.data() + y * kWordsPerRow; }
  std::vector<std::uint64_t> words_;
};

struct Segment {
  int y, x0, x1;  // columns [x0, x1] of row y still to be looked at
};

}  // namespace

// Span fill with a visited bit mask, both neighbours of every run queued.
void floodfill(Surface& surface_, int x, int y, int border, int fill_pattern, int fill_colour) {
  const auto stop = static_cast<std::uint8_t>(border & 15);
  // A start point off the screen or on the border colour fills nothing.
  if (!Surface::contains(x, y) || surface_.pixel(x, y) == stop) return;
  const FillStyle style(fill_pattern, fill_colour);
  VisitedMask visited;
  std::vector<Segment> pending;
  pending.reserve(256);

  // Paints the whole run through the fillable pixel (rx, ry) and queues
  // its neighbours; returns the run's last column.
  auto fill_run = [&](int rx, int ry) {
    const std::uint8_t* row = surface_.row(ry);
    const auto* left_border = static_cast<const std::uint8_t*>(memrchr(row, stop, static_cast<std::size_t>(rx)));
    const auto* right_border =
        static_cast<const std::uint8_t*>(std::memchr(row + rx, stop, static_cast<std::size_t>(kScreenWidth - rx)));
    // The run ends at the nearer of border and visited pixels: with a border at column 10 and
    // columns up to 14 visited, it starts at 15. The mask is needed because a fill may leave
    // pixels that look unfilled.
    const int left =
        std::max(left_border ? static_cast<int>(left_border - row) + 1 : 0, visited.previous_set(ry, rx) + 1);
    const int right = std::min(right_border ? static_cast<int>(right_border - row) : kScreenWidth,
                               visited.next(ry, rx, kScreenWidth, true)) -
                      1;
    style.fill_span(surface_, ry, left, right);
    visited.set(ry, left, right);
    if (ry > 0) pending.push_back({ry - 1, left, right});
    if (ry + 1 < kScreenHeight) pending.push_back({ry + 1, left, right});
    return right;
  };

  fill_run(x, y);
  while (!pending.empty()) {
    const Segment s = pending.back();
    pending.pop_back();
    const std::uint8_t* row = surface_.row(s.y);
    for (int cx = s.x0; cx <= s.x1;) {
      // Visited columns are skipped before the colour test, so pixels this fill has painted are
      // never taken for border or for open ground.
      cx = visited.next(s.y, cx, s.x1 + 1, false);
      if (cx > s.x1) break;
      if (row[cx] == stop) {
        ++cx;
        continue;
      }
      // The run may reach beyond the segment, in which case the loop ends. Each run marks at least
      // one new pixel, so the queue empties in the end.
      cx = fill_run(cx, s.y) + 1;
    }
  }
}

}  // namespace km::reference
