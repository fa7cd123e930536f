// Seed fill bounded by a border colour.
//
// A span fill: every run of fillable pixels on a row is painted in one go
// and the rows above and below it are queued as segments on an explicit,
// growable stack (no recursion, nothing dropped). A bit mask of visited
// pixels decides what is fillable together with the border colour, so a
// fill whose colours equal the interior, or the border, neither loops nor
// stops early. The region is 4-connected: it stops only at border pixels and
// leaks through any gap in an outline, as seed fills always have.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/fill_style.h"
#include "platform/painter.h"

namespace km {
namespace {

// One bit per pixel, rows of ten 64-bit words.
class VisitedMask {
 public:
  VisitedMask() : words_(static_cast<std::size_t>(kWordsPerRow * kScreenHeight), 0) {}

  void set(int y, int x0, int x1) {  // columns [x0, x1]
    std::uint64_t* row = row_words(y);
    for (int w = x0 >> 6; w <= x1 >> 6; ++w) {
      const int lo = std::max(x0, w << 6) & 63, hi = std::min(x1, (w << 6) + 63) & 63;
      const std::uint64_t ones = hi == 63 ? ~0ULL : (1ULL << (hi + 1)) - 1;
      row[w] |= ones & ~((1ULL << lo) - 1);
    }
  }
  // First column >= x with the wanted bit value, or `limit` if none before it.
  int next(int y, int x, int limit, bool set) const {
    const std::uint64_t* row = row_words(y);
    for (int w = x >> 6; (w << 6) < limit; ++w) {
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

void Painter::floodfill(int x, int y, int border) {
  const auto stop = static_cast<std::uint8_t>(border & 15);
  if (!Surface::contains(x, y) || surface_.pixel(x, y) == stop) return;
  const FillStyle style(state_.fill_pattern, state_.fill_colour);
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
    const int left = std::max(left_border ? static_cast<int>(left_border - row) + 1 : 0,
                              visited.previous_set(ry, rx) + 1);
    const int right =
        std::min(right_border ? static_cast<int>(right_border - row) : kScreenWidth, visited.next(ry, rx, kScreenWidth, true)) -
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
      cx = visited.next(s.y, cx, s.x1 + 1, false);
      if (cx > s.x1) break;
      if (row[cx] == stop) {
        ++cx;
        continue;
      }
      cx = fill_run(cx, s.y) + 1;
    }
  }
}

}  // namespace km
