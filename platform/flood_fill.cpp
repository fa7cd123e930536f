// Seed fill bounded by a border colour.
//
// A span fill: every run of fillable pixels on a row is painted in one go
// and the row beyond it is queued as a segment on an explicit, growable stack
// (no recursion, nothing dropped), or followed on at once; the row it came
// from is queued only where the run reaches past the run it came from. A bit mask of visited
// pixels decides what is fillable together with the border colour, so a
// fill whose colours equal the interior, or the border, neither loops nor
// stops early. The region is 4-connected: it stops only at border pixels and
// leaks through any gap in an outline, as seed fills always have.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/fill_style.h"
#include "platform/painter.h"

namespace km {
namespace {

// The visited pixels of each row: the span of columns visited so far, which
// is all of them while the row has one visited run (the usual case, kept
// without touching any words), else one bit per pixel in ten 64-bit words,
// written out when the second run arrives. The searches start and stop at
// the span.
class VisitedMask {
 public:
  VisitedMask() : words_(new std::uint64_t[kWordsPerRow * kScreenHeight]) {
    first_.fill(kScreenWidth);
    last_.fill(-1);
    in_words_.fill(false);
  }

  [[gnu::always_inline]] void set(int y, int x0, int x1) {  // columns [x0, x1]
    if (last_[y] < 0) {
      first_[y] = static_cast<std::int16_t>(x0);
      last_[y] = static_cast<std::int16_t>(x1);
      return;
    }
    std::uint64_t* row = row_words(y);
    if (!in_words_[y]) {
      std::fill_n(row, kWordsPerRow, 0);
      set_words(row, first_[y], last_[y]);
      in_words_[y] = true;
    }
    set_words(row, x0, x1);
    first_[y] = static_cast<std::int16_t>(std::min<int>(first_[y], x0));
    last_[y] = static_cast<std::int16_t>(std::max<int>(last_[y], x1));
  }
  bool untouched(int y) const { return last_[y] < 0; }
  // First visited column >= x, or `limit` if none before it.
  int next_set(int y, int x, int limit) const {
    if (x > last_[y]) return limit;
    x = std::max<int>(x, first_[y]);
    if (!in_words_[y]) return std::min(x, limit);
    const std::uint64_t* row = row_words(y);
    for (int w = x >> 6; (w << 6) < limit; ++w) {
      std::uint64_t bits = row[w];
      if (w == x >> 6) bits &= ~0ULL << (x & 63);
      if (bits) return std::min((w << 6) + std::countr_zero(bits), limit);
    }
    return limit;
  }
  // First column >= x not visited, or `limit` if none before it.
  int next_unset(int y, int x, int limit) const {
    if (x > last_[y] || x < first_[y]) return std::min(x, limit);
    if (!in_words_[y]) return std::min(last_[y] + 1, limit);
    const std::uint64_t* row = row_words(y);
    for (int w = x >> 6; (w << 6) < limit; ++w) {
      std::uint64_t bits = ~row[w];
      if (w == x >> 6) bits &= ~0ULL << (x & 63);
      if (bits) return std::min((w << 6) + std::countr_zero(bits), limit);
    }
    return limit;
  }
  // Last visited column <= x, or -1.
  int previous_set(int y, int x) const {
    if (x < first_[y]) return -1;
    x = std::min<int>(x, last_[y]);
    if (!in_words_[y]) return x;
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
  static void set_words(std::uint64_t* row, int x0, int x1) {
    const int w0 = x0 >> 6, w1 = x1 >> 6;
    const std::uint64_t head = ~0ULL << (x0 & 63), tail = ~0ULL >> (63 - (x1 & 63));
    if (w0 == w1) {
      row[w0] |= head & tail;
    } else {
      row[w0] |= head;
      for (int w = w0 + 1; w < w1; ++w) row[w] = ~0ULL;
      row[w1] |= tail;
    }
  }
  std::uint64_t* row_words(int y) { return words_.get() + y * kWordsPerRow; }
  const std::uint64_t* row_words(int y) const { return words_.get() + y * kWordsPerRow; }
  std::unique_ptr<std::uint64_t[]> words_;  // valid only in rows in_words_
  std::array<std::int16_t, kScreenHeight> first_, last_;
  std::array<bool, kScreenHeight> in_words_;
};

// First column in [x, limit) whose pixel is not `colour`, or `limit`.
int skip_colour(const std::uint8_t* row, int x, int limit, std::uint8_t colour) {
  const std::uint64_t spread = 0x0101010101010101ull * colour;
  for (; x + 8 <= limit; x += 8) {
    std::uint64_t word;
    std::memcpy(&word, row + x, 8);
    if (const std::uint64_t differ = word ^ spread) return x + std::countr_zero(differ) / 8;
  }
  for (; x < limit && row[x] == colour; ++x) {
  }
  return x;
}

// The run of fillable pixels through column x of a row, between columns low
// and high (exclusive): its ends where a `stop` pixel or those limits come.
struct Run {
  int left, right;
};
[[gnu::always_inline]] inline Run find_run(const std::uint8_t* row, int x, int low, int high, std::uint8_t stop) {
  // Runs often start next to their left end: look there before searching.
  int left = x;
  for (int k = 0; k < 8 && left > low && row[left - 1] != stop; ++k) --left;
  if (left > low && row[left - 1] != stop) {
    const auto* border =
        static_cast<const std::uint8_t*>(memrchr(row + low, stop, static_cast<std::size_t>(left - low)));
    left = border ? static_cast<int>(border - row) + 1 : low;
  }
  const auto* right_border =
      static_cast<const std::uint8_t*>(std::memchr(row + x, stop, static_cast<std::size_t>(high - x)));
  return {left, (right_border ? static_cast<int>(right_border - row) : high) - 1};
}

struct Segment {
  int y, x0, x1;  // columns [x0, x1] of row y still to be looked at,
  int dy;         // below the filled run [x0, x1] of row y - dy
};

}  // namespace

void Painter::floodfill(int x, int y, int border) {
  const auto stop = static_cast<std::uint8_t>(border & 15);
  if (!Surface::contains(x, y) || surface_.pixel(x, y) == stop) return;
  const FillStyle style(state_.fill_pattern, state_.fill_colour);
  const bool uniform = style.uniform();
  const std::uint8_t solid = style.colour_at(0, 0);
  VisitedMask visited;
  std::vector<Segment> pending;
  pending.reserve(256);

  int top = y, bottom = y;  // rows painted
  auto paint = [&](int ry, Run run) __attribute__((always_inline)) {
    if (uniform)
      std::memset(surface_.row(ry) + run.left, solid, static_cast<std::size_t>(run.right - run.left + 1));
    else
      style.paint_span(surface_, ry, run.left, run.right);
    visited.set(ry, run.left, run.right);
  };
  // Paints the whole run through the fillable pixel (rx, ry): it ends at a
  // border pixel, a visited one or the edge of the surface.
  auto fill_run = [&](int rx, int ry, int& left, int& right) __attribute__((always_inline)) {
    const Run run =
        find_run(surface_.row(ry), rx, visited.previous_set(ry, rx) + 1, visited.next_set(ry, rx, kScreenWidth), stop);
    paint(ry, run);
    left = run.left;
    right = run.right;
    top = std::min(top, ry);
    bottom = std::max(bottom, ry);
  };
  auto queue = [&](int row, int x0, int x1, int dy) {
    if (row >= 0 && row < kScreenHeight && x0 <= x1) pending.push_back({row, x0, x1, dy});
  };

  // The row beyond a run just filled from segment s: the first such row
  // is followed on at once (`ahead`), the others wait on the stack.
  auto go_on = [&](const Segment& s, int left, int right, Segment& ahead, bool& have) __attribute__((always_inline)) {
    const int beyond = s.y + s.dy;
    if (beyond < 0 || beyond >= kScreenHeight) return;
    if (have)
      pending.push_back({beyond, left, right, s.dy});
    else
      ahead = {beyond, left, right, s.dy};
    have = true;
  };

  int left, right;
  fill_run(x, y, left, right);
  queue(y - 1, left, right, -1);
  // The first run found in a segment is followed on at once, the others
  // wait on the stack.
  Segment s{y + 1, left, right, 1};
  bool have = y + 1 < kScreenHeight;
  while (have || !pending.empty()) {
    if (!have) {
      s = pending.back();
      pending.pop_back();
    }
    have = false;
    Segment ahead{};
    const std::uint8_t* row = surface_.row(s.y);
    if (visited.untouched(s.y)) {
      // A row not visited before: its runs end at border pixels and the
      // edges only, the left ends also at the runs found here before.
      int low = 0;
      for (int cx = s.x0; cx <= s.x1;) {
        if (row[cx] == stop) {
          cx = skip_colour(row, cx, s.x1 + 1, stop);
          continue;
        }
        const Run run = find_run(row, cx, low, kScreenWidth, stop);
        paint(s.y, run);
        left = run.left;
        right = run.right;
        go_on(s, left, right, ahead, have);
        if (left < s.x0) queue(s.y - s.dy, left, s.x0 - 1, -s.dy);
        if (right > s.x1) queue(s.y - s.dy, s.x1 + 1, right, -s.dy);
        low = right + 1;
        cx = right + 1;
      }
      top = std::min(top, s.y);
      bottom = std::max(bottom, s.y);
      if (have) s = ahead;
      continue;
    }
    for (int cx = s.x0; cx <= s.x1;) {
      cx = visited.next_unset(s.y, cx, s.x1 + 1);
      if (cx > s.x1) break;
      if (row[cx] == stop) {
        cx = skip_colour(row, cx, s.x1 + 1, stop);
        continue;
      }
      fill_run(cx, s.y, left, right);
      go_on(s, left, right, ahead, have);
      // Back into the row it came from, past the ends of the run there.
      queue(s.y - s.dy, left, s.x0 - 1, -s.dy);
      queue(s.y - s.dy, s.x1 + 1, right, -s.dy);
      cx = right + 1;
    }
    if (have) s = ahead;
  }
  surface_.touch_rows(top, bottom);
}

}  // namespace km
