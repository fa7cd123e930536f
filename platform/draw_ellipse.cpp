// Elliptical arcs and filled ellipses.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/arc_raster.h"
#include "platform/fill_style.h"
#include "platform/wide_kernel.h"

namespace km {
namespace {

// Screen coordinates are 16-bit; larger radii are taken as the largest.
int clamp_radius(int r) { return std::min(std::abs(static_cast<long long>(r)), 32767LL); }

}  // namespace

ArcSpan normalise_arc(int stangle, int endangle) {
  const long long start = ((static_cast<long long>(stangle) % 360) + 360) % 360;
  long long end = static_cast<long long>(endangle) - (static_cast<long long>(stangle) - start);
  // A start after the end wraps through 360; more than a full turn is a
  // full turn from the start.
  if (end < start) end += ((start - end + 359) / 360) * 360;
  end = std::min(end, start + 360);
  return {static_cast<int>(start), static_cast<int>(end)};
}

Point arc_point(int x, int y, int rx, int ry, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  return {x + static_cast<int>(std::lround(rx * std::cos(a))), y - static_cast<int>(std::lround(ry * std::sin(a)))};
}

namespace {

// Whether two coordinates differ by at most one.
constexpr bool near(int a, int b) { return static_cast<unsigned>(a - b + 1) <= 2u; }

// The pixels strictly between `from` and `to`, rounded from the straight
// line between them, without repeats.
void bridge(Point from, Point to, std::vector<Point>& between) {
  between.clear();
  const int n = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  Point last = from;
  for (int i = 1; i < n; ++i) {
    const Point q{from.x + static_cast<int>(std::lround(static_cast<double>(to.x - from.x) * i / n)),
                  from.y + static_cast<int>(std::lround(static_cast<double>(to.y - from.y) * i / n))};
    if (!(q == last)) between.push_back(q);
    last = q;
  }
}

// Rotations by 0 .. kTurns - 1 steps of the angle; samples are taken as the
// rotations of the library's sine and cosine at every kTurns-th step.
constexpr int kTurns = 256;

// Two doubles as one vector (SSE2 on x86-64); four doubles, their bit
// patterns and those as eight ints (two SSE2 registers, or one AVX2).
using Doubles = double __attribute__((vector_size(16)));
using Doubles4 = double __attribute__((vector_size(32)));
using Words4 = long long __attribute__((vector_size(32)));
using Ints8 = int __attribute__((vector_size(32)));
// Four ints, signed and unsigned, as one vector.
using Ints = int __attribute__((vector_size(16)));
using Unsigned = unsigned __attribute__((vector_size(16)));

// The rounded offsets of the samples: x[k] = round(rx cos a), y[k] =
// round(ry sin a) for k = 0 .. steps, at a = start + (end - start) k / steps
// degrees. Both arrays hold steps + 4 entries (three beyond are scratch), as
// does that of the moves from sample to sample the walk fills in.
struct ArcOffsets {
  explicit ArcOffsets(long long steps)
      : size(static_cast<std::size_t>(steps) + 4),
        storage(new int[3 * size]),
        x(storage.get()),
        y(x + size),
        moves(y + size) {}
  std::size_t size;
  std::unique_ptr<int[]> storage;
  int* x;
  int* y;
  int* moves;
};

// Sines and cosines between two samples taken from the library come from
// turning those by a table of rotations; their error (below 1e-9 pixels)
// cannot change a rounding unless the value lies within 1e-6 of a half, and
// such a sample is taken from the library too. So every offset is the one
// the library's sine and cosine give, without a sine or cosine per sample.
// An arc symmetric about the x axis (start + end a multiple of 360) takes
// its second half from the first: the same cosines, the sines negated.
KM_WIDE_KERNEL void arc_offsets(ArcSpan span, int rx, int ry, long long steps, ArcOffsets& offsets) {
  const double sweep = static_cast<double>(span.end - span.start);
  const double frx = rx, fry = ry;
  auto angle = [&](long long k) {
    const double degrees = span.start + sweep * static_cast<double>(k) / static_cast<double>(steps);
    return degrees * std::numbers::pi / 180.0;
  };
  auto library = [&](long long k) {
    const double a = angle(k);
    offsets.x[k] = static_cast<int>(std::lround(frx * std::cos(a)));
    offsets.y[k] = static_cast<int>(std::lround(fry * std::sin(a)));
  };
  const bool mirrored = (span.start + span.end) % 360 == 0;
  const long long last = mirrored ? steps / 2 : steps;  // the samples computed

  // Rotations by j steps: by one step from the library, doubled up to 16
  // steps, then two at a time from those 16 before (chains of at most 15
  // products, about 1e-14 off). The three entries past those needed are
  // zero, for the scratch samples of a count not a multiple of four.
  const int turns = static_cast<int>(std::min<long long>(kTurns, last + 1));
  alignas(32) std::array<double, kTurns + 4> turn_cos, turn_sin;  // 17 entries at least
  const double step_angle = sweep / static_cast<double>(steps) * std::numbers::pi / 180.0;
  turn_cos[0] = 1.0;
  turn_sin[0] = 0.0;
  turn_cos[1] = std::cos(step_angle);
  turn_sin[1] = std::sin(step_angle);
  constexpr int kSeeded = 16;
  for (int m = 1; m < kSeeded; m *= 2) {
    for (int j = m + 1; j <= 2 * m; ++j) {
      turn_cos[j] = turn_cos[j - m] * turn_cos[m] - turn_sin[j - m] * turn_sin[m];
      turn_sin[j] = turn_sin[j - m] * turn_cos[m] + turn_cos[j - m] * turn_sin[m];
    }
  }
  const Doubles c16 = {turn_cos[kSeeded], turn_cos[kSeeded]}, s16 = {turn_sin[kSeeded], turn_sin[kSeeded]};
  for (int j = kSeeded + 1; j < turns; j += 2) {
    Doubles c, s;
    std::memcpy(&c, turn_cos.data() + j - kSeeded, sizeof c);
    std::memcpy(&s, turn_sin.data() + j - kSeeded, sizeof s);
    const Doubles nc = c * c16 - s * s16, ns = s * c16 + c * s16;
    std::memcpy(turn_cos.data() + j, &nc, sizeof nc);
    std::memcpy(turn_sin.data() + j, &ns, sizeof ns);
  }
  for (int j = turns; j < turns + 3; ++j) turn_cos[j] = turn_sin[j] = 0.0;

  // Adding 1.5 * 2^52 rounds to an integer (halves to even, but every value
  // that near a half is doubtful and taken again) held in the low bits of
  // the sum; taking the constant away again gives the rounded value.
  constexpr double kRound = 6755399441055744.0;
  constexpr double kSure = 0.5 - 1e-6;
  constexpr long long kMagnitude = 0x7fffffffffffffffLL;  // all but the sign
  const Words4 magnitude = {kMagnitude, kMagnitude, kMagnitude, kMagnitude};
  const Doubles4 round_v = {kRound, kRound, kRound, kRound}, frx_v = {frx, frx, frx, frx}, fry_v = {fry, fry, fry, fry};
  std::vector<long long> doubts;  // the samples taken from the library
  for (long long k0 = 0; k0 <= last; k0 += kTurns) {
    const double a0 = angle(k0);
    const double c0 = std::cos(a0), s0 = std::sin(a0);
    const Doubles4 c0_v = {c0, c0, c0, c0}, s0_v = {s0, s0, s0, s0};
    const int count = static_cast<int>(std::min<long long>(kTurns, last + 1 - k0));
    int* const ox = offsets.x + k0;
    int* const oy = offsets.y + k0;
    Doubles4 worst = {0, 0, 0, 0};  // the largest distance from a rounded value
    // Four samples at a time; a count not a multiple of four computes up to
    // three past it into the scratch entries or the next block's first,
    // which that block overwrites.
    for (int j = 0; j < count; j += 4) {
      Doubles4 tc, ts;
      std::memcpy(&tc, turn_cos.data() + j, sizeof tc);
      std::memcpy(&ts, turn_sin.data() + j, sizeof ts);
      const Doubles4 vx = frx_v * (c0_v * tc - s0_v * ts);
      const Doubles4 vy = fry_v * (s0_v * tc + c0_v * ts);
      const Doubles4 sum_x = vx + round_v, sum_y = vy + round_v;
      const Doubles4 dx = vx - (sum_x - round_v), dy = vy - (sum_y - round_v);
      const Doubles4 abs_x = reinterpret_cast<Doubles4>(reinterpret_cast<Words4>(dx) & magnitude);
      const Doubles4 abs_y = reinterpret_cast<Doubles4>(reinterpret_cast<Words4>(dy) & magnitude);
      worst = worst > abs_x ? worst : abs_x;
      worst = worst > abs_y ? worst : abs_y;
      // The rounded values are the low halves of the sums' bit patterns.
      const Ints8 bits_x = reinterpret_cast<Ints8>(sum_x), bits_y = reinterpret_cast<Ints8>(sum_y);
      const Ints rounded_x = __builtin_shufflevector(bits_x, bits_x, 0, 2, 4, 6);
      const Ints rounded_y = __builtin_shufflevector(bits_y, bits_y, 0, 2, 4, 6);
      std::memcpy(ox + j, &rounded_x, sizeof rounded_x);
      std::memcpy(oy + j, &rounded_y, sizeof rounded_y);
    }
    if (std::max({worst[0], worst[1], worst[2], worst[3]}) > kSure) [[unlikely]] {
      for (int j = 0; j < count; ++j) {
        const double vx = frx * (c0 * turn_cos[j] - s0 * turn_sin[j]);
        const double vy = fry * (s0 * turn_cos[j] + c0 * turn_sin[j]);
        if (std::fabs(vx - ox[j]) > kSure || std::fabs(vy - oy[j]) > kSure) {
          library(k0 + j);
          doubts.push_back(k0 + j);
        }
      }
    }
  }
  if (!mirrored) return;
  // The second half is the first read backwards, four at a time.
  long long k = last + 1;
  for (; k + 3 <= steps; k += 4) {
    Ints x, y;
    std::memcpy(&x, offsets.x + steps - k - 3, sizeof x);
    std::memcpy(&y, offsets.y + steps - k - 3, sizeof y);
    const Ints mirror_x = __builtin_shufflevector(x, x, 3, 2, 1, 0),
               mirror_y = -__builtin_shufflevector(y, y, 3, 2, 1, 0);
    std::memcpy(offsets.x + k, &mirror_x, sizeof x);
    std::memcpy(offsets.y + k, &mirror_y, sizeof y);
  }
  for (; k <= steps; ++k) {
    offsets.x[k] = offsets.x[steps - k];
    offsets.y[k] = -offsets.y[steps - k];
  }
  // The mirror image of a doubtful sample is doubtful too.
  for (const long long k : doubts) {
    if (steps - k > last) library(steps - k);
  }
}

// Thinning as a machine of ten states: the held pixel's offset from the last
// pixel kept, a neighbour (code (dx + 1) * 3 + dy + 1), or kFar before the
// first pixel is kept. A move of the held pixel to the next pixel of the
// chain (a neighbour, or zero for a repeat) decides whether the held pixel
// stays: not when the next pixel touches the last one kept, as the corner
// of a staircase does.
constexpr int kFar = 9;
constexpr int offset_code(int dx, int dy) { return (dx + 1) * 3 + dy + 1; }

struct ThinStep {
  int state;
  bool keep;
};
constexpr ThinStep thin_step(int state, int move) {
  const int mx = move / 3 - 1, my = move % 3 - 1;
  if (mx == 0 && my == 0) return {state, false};
  if (state == kFar) return {move, true};
  const int tx = state / 3 - 1 + mx, ty = state % 3 - 1 + my;
  const bool touching = tx >= -1 && tx <= 1 && ty >= -1 && ty <= 1 && (tx != 0 || ty != 0);
  return touching ? ThinStep{offset_code(tx, ty), false} : ThinStep{move, true};
}

// Three moves at once: entry [move 1][move 2][move 3][state] holds the state
// after them and, in bits 4-6, whether each held pixel stays. The state
// indexes last, in rows of 16, so that the next entry is one addition away.
constexpr std::array<std::uint8_t, 729 * 16> kThinThree = [] {
  std::array<std::uint8_t, 729 * 16> table{};
  for (int state = 0; state < 10; ++state) {
    for (int moves = 0; moves < 729; ++moves) {
      const ThinStep a = thin_step(state, moves / 81);
      const ThinStep b = thin_step(a.state, moves / 9 % 9);
      const ThinStep c = thin_step(b.state, moves % 9);
      table[moves * 16 + state] = static_cast<std::uint8_t>(c.state | a.keep << 4 | b.keep << 5 | c.keep << 6);
    }
  }
  return table;
}();

// A pixel of a chain, left uninitialised when made.
struct Pixel {
  int x, y;
};

// The pixels of a chain in order.
struct Chain {
  std::unique_ptr<Pixel[]> pixels;
  std::size_t size = 0;
  const Pixel* begin() const { return pixels.get(); }
  const Pixel* end() const { return pixels.get() + size; }
};

// Where a walk of the samples stands: the next sample, the pixels kept so
// far and the thinning's state.
struct WalkPosition {
  std::size_t k, kept;
  int state;
};

// Walks the samples from `at` three neighbouring ones at a time until a gap
// or the last three; the chain's storage has room for a pixel per sample.
// Kept out of the loop around the gaps so that its few values stay in
// registers (inlined there, the thinning's state went through the stack).
[[gnu::noinline]] WalkPosition walk_neighbours(const int* ox, const int* oy, std::size_t samples, Pixel* out,
                                               WalkPosition at) {
  std::size_t k = at.k, kept = at.kept;
  unsigned state = static_cast<unsigned>(at.state);
  for (; k + 2 < samples; k += 3) {
    const int dx1 = ox[k] - ox[k - 1], dx2 = ox[k + 1] - ox[k], dx3 = ox[k + 2] - ox[k + 1];
    const int dy1 = oy[k - 1] - oy[k], dy2 = oy[k] - oy[k + 1], dy3 = oy[k + 1] - oy[k + 2];
    if (!(static_cast<int>(near(dx1, 0)) & near(dx2, 0) & near(dx3, 0) & near(dy1, 0) & near(dy2, 0) & near(dy3, 0)))
        [[unlikely]]
      break;
    const int moves = offset_code(dx1, dy1) * 81 + offset_code(dx2, dy2) * 9 + offset_code(dx3, dy3);
    const unsigned next = kThinThree[static_cast<std::size_t>(moves) * 16 + state];
    out[kept] = Pixel{ox[k - 1], -oy[k - 1]};
    kept += (next >> 4) & 1;
    out[kept] = Pixel{ox[k], -oy[k]};
    kept += (next >> 5) & 1;
    out[kept] = Pixel{ox[k + 1], -oy[k + 1]};
    kept += (next >> 6) & 1;
    state = next & 15;
  }
  return {k, kept, static_cast<int>(state)};
}

// Places every sample at (offset x, -offset y) in `placed` and stores the
// move from each sample to the next as its neighbour code (1 .. samples - 1;
// a repeat is the code of (0, 0)). False when two consecutive samples are
// not neighbours: such a gap is bridged by the general walk.
KM_WIDE_KERNEL bool place_samples(const int* ox, const int* oy, std::size_t samples, Pixel* placed, int* moves) {
  using Unsigned8 = unsigned __attribute__((vector_size(32)));
  Unsigned8 far8 = {};
  std::size_t k = 1;
  for (; k + 8 <= samples; k += 8) {
    Ints8 x, y, x_before, y_before;
    std::memcpy(&x, ox + k, sizeof x);
    std::memcpy(&y, oy + k, sizeof y);
    std::memcpy(&x_before, ox + k - 1, sizeof x);
    std::memcpy(&y_before, oy + k - 1, sizeof y);
    const Ints8 dx = x - x_before, dy = y_before - y;
    far8 |= reinterpret_cast<Unsigned8>(dx + 1) > 2u;
    far8 |= reinterpret_cast<Unsigned8>(dy + 1) > 2u;
    const Ints8 code = dx * 3 + dy + 4;
    std::memcpy(moves + k, &code, sizeof code);
    const Ints8 screen_y = -y;
    const Ints8 first = __builtin_shufflevector(x, screen_y, 0, 8, 1, 9, 2, 10, 3, 11);
    const Ints8 second = __builtin_shufflevector(x, screen_y, 4, 12, 5, 13, 6, 14, 7, 15);
    std::memcpy(placed + k, &first, sizeof first);
    std::memcpy(placed + k + 4, &second, sizeof second);
  }
  const Unsigned far = {far8[0] | far8[4], far8[1] | far8[5], far8[2] | far8[6], far8[3] | far8[7]};
  bool gap = (far[0] | far[1] | far[2] | far[3]) != 0;
  for (; k < samples; ++k) {
    const int dx = ox[k] - ox[k - 1], dy = oy[k - 1] - oy[k];
    gap |= !(near(dx, 0) && near(dy, 0));
    moves[k] = offset_code(dx, dy);
    placed[k] = Pixel{ox[k], -oy[k]};
  }
  placed[0] = Pixel{ox[0], -oy[0]};
  return !gap;
}

// The thinned chain of placed samples whose moves are all neighbours or
// repeats, written over them in place (a pixel is read before any write
// reaches it); returns its length. Three moves at a time through the table.
KM_WIDE_KERNEL std::size_t thin_neighbours(const int* moves, std::size_t samples, Pixel* chain) {
  std::size_t kept = 0, k = 1;
  unsigned state = kFar;
  for (; k + 2 < samples; k += 3) {
    const int three = moves[k] * 81 + moves[k + 1] * 9 + moves[k + 2];
    const unsigned next = kThinThree[static_cast<std::size_t>(three) * 16 + state];
    const Pixel a = chain[k - 1], b = chain[k], c = chain[k + 1];
    chain[kept] = a;
    kept += (next >> 4) & 1;
    chain[kept] = b;
    kept += (next >> 5) & 1;
    chain[kept] = c;
    kept += (next >> 6) & 1;
    state = next & 15;
  }
  for (; k < samples; ++k) {
    const ThinStep step = thin_step(static_cast<int>(state), moves[k]);
    chain[kept] = chain[k - 1];
    kept += step.keep;
    state = static_cast<unsigned>(step.state);
  }
  chain[kept++] = chain[samples - 1];
  return kept;
}

// The chain of the arc about the centre (0, 0): its samples placed at
// (offset x, -offset y), consecutive repeats dropped, diagonal gaps of
// rounding bridged, staircase corners thinned. Placed at any centre it is
// the chain of the arc there, every step of it depending on differences.
Chain walk_arc(ArcSpan span, int rx, int ry) {
  rx = clamp_radius(rx);
  ry = clamp_radius(ry);
  // Steps of at most one pixel along either axis before rounding, so that
  // consecutive samples are neighbours.
  const double turn = (span.end - span.start) * std::numbers::pi / 180.0;
  const double wanted = std::ceil(turn * std::max({rx, ry, 1}));
  const long long steps = std::clamp<long long>(static_cast<long long>(wanted), 1, 1 << 18);
  const auto samples = static_cast<std::size_t>(steps) + 1;
  ArcOffsets offsets(steps);
  arc_offsets(span, rx, ry, steps, offsets);
  const int* const ox = offsets.x;
  const int* const oy = offsets.y;
  std::size_t capacity = samples + 1;
  auto chain = std::unique_ptr<Pixel[]>(new Pixel[capacity]);
  if (place_samples(ox, oy, samples, chain.get(), offsets.moves)) {
    const std::size_t size = thin_neighbours(offsets.moves, samples, chain.get());
    return {std::move(chain), size};
  }

  // Samples arrive in order; a sample equal to the last is dropped; one not
  // touching the last is joined to it first by the pixels between. Each new
  // pixel decides whether the one before it (the held pixel) stays; the
  // first pixel always stays. The held pixel of sample k is sample k - 1.
  Pixel* out = chain.get();
  std::size_t kept = 0;
  int state = kFar;
  auto add = [&](Pixel held, int move) __attribute__((always_inline)) {
    const ThinStep step = thin_step(state, move);
    out[kept] = held;
    kept += step.keep;
    state = step.state;
  };
  auto move_code = [](int dx, int dy) { return offset_code(dx, dy); };
  std::vector<Point> gap;
  for (std::size_t k = 1; k < samples;) {
    // Three neighbouring samples at a time; a gap or the end stops it.
    const WalkPosition at = walk_neighbours(ox, oy, samples, out, {k, kept, state});
    k = at.k;
    kept = at.kept;
    state = at.state;
    if (k >= samples) break;
    const Pixel held{ox[k - 1], -oy[k - 1]}, p{ox[k], -oy[k]};
    if (near(p.x, held.x) && near(p.y, held.y)) {
      add(held, move_code(p.x - held.x, p.y - held.y));
    } else {
      // The pixels between are neighbours in turn, and the last of them a
      // neighbour of the sample.
      bridge({held.x, held.y}, {p.x, p.y}, gap);
      const std::size_t wanted_size = kept + gap.size() + (samples - k) + 2;
      if (capacity < wanted_size) {
        capacity = 2 * wanted_size;
        auto larger = std::unique_ptr<Pixel[]>(new Pixel[capacity]);
        std::copy_n(chain.get(), kept, larger.get());
        chain = std::move(larger);
        out = chain.get();
      }
      Pixel last = held;
      for (Point q : gap) {
        add(last, move_code(q.x - last.x, q.y - last.y));
        last = {q.x, q.y};
      }
      add(last, move_code(p.x - last.x, p.y - last.y));
    }
    ++k;
  }
  out[kept++] = Pixel{ox[samples - 1], -oy[samples - 1]};
  return {std::move(chain), kept};
}

// Sets the pixels of the chain of an arc, placed at the centre (x, y), on the
// surface and reports their rows. The chain lies within rx and ry of (0, 0).
KM_WIDE_KERNEL void plot_chain(Surface& surface, const Chain& chain, int x, int y, int rx, int ry,
                               std::uint8_t colour) {
  const long long left = static_cast<long long>(x) - rx, right = static_cast<long long>(x) + rx;
  const long long top = static_cast<long long>(y) - ry, bottom = static_cast<long long>(y) + ry;
  if (left >= 0 && top >= 0 && right < kScreenWidth && bottom < kScreenHeight) {
    std::uint8_t* const centre = surface.row(y) + x;
    for (Pixel p : chain) centre[p.y * kScreenWidth + p.x] = colour;
    if (chain.size != 0) surface.touch_rows(static_cast<int>(top), static_cast<int>(bottom));
    return;
  }
  int drawn_top = kScreenHeight, drawn_bottom = -1;
  for (Pixel p : chain) {
    const int px = x + p.x, py = y + p.y;
    if (!Surface::contains(px, py)) continue;
    surface.row(py)[px] = colour;
    drawn_top = std::min(drawn_top, py);
    drawn_bottom = std::max(drawn_bottom, py);
  }
  if (drawn_top <= drawn_bottom) surface.touch_rows(drawn_top, drawn_bottom);
}

}  // namespace

std::vector<Point> arc_pixels(int x, int y, ArcSpan span, int rx, int ry) {
  std::vector<Point> points;
  for (Pixel p : walk_arc(span, rx, ry)) points.push_back({x + p.x, y + p.y});
  return points;
}

// Arcs are drawn solid whatever the line style.
void Painter::ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
  const ArcSpan span = normalise_arc(stangle, endangle);
  const int rx = clamp_radius(xradius), ry = clamp_radius(yradius);
  plot_chain(surface_, walk_arc(span, rx, ry), x, y, rx, ry, static_cast<std::uint8_t>(state_.colour));
  const Point start = arc_point(x, y, rx, ry, span.start);
  const Point end = arc_point(x, y, rx, ry, span.end);
  arc_ = {x, y, start.x, start.y, end.x, end.y};
}

namespace {

// A whole ellipse inside the surface, centred at (x, y): its outline
// plotted while the stretches of consecutive pixels on one row (runs, each
// an interval) are gathered, then on each row only the pixels between its
// two runs filled: the same pixels as filling from the leftmost to the
// rightmost outline pixel and plotting the outline over it, without
// painting the outline twice. False, with the outline plotted but nothing
// filled, where a row has more than two runs (the chain's last run, which
// closes it on the row it began, is one with its first).
KM_WIDE_KERNEL bool fill_between_runs(Surface& surface, const Chain& outline, int x, int y, int ry,
                                      const FillStyle& style, std::uint8_t colour) {
  struct RowRuns {
    int count;
    int left[2], right[2];
  };
  // Everything the loops use is held in locals: the pixel stores may alias
  // any memory, locals whose address is never taken they cannot.
  const int rows = 2 * ry + 1;  // at most the surface's height
  std::array<RowRuns, kScreenHeight> storage;
  RowRuns* const row_runs = storage.data();
  for (int r = 0; r < rows; ++r) row_runs[r].count = 0;
  const Pixel* const chain = outline.pixels.get();
  const std::size_t n = outline.size;
  std::uint8_t* const centre = surface.row(y) + x;
  bool two_at_most = true;
  // The chain closes where it began: a last run on the first run's row
  // continues the first run (an interval through the same pixel).
  std::size_t closing = n;
  while (closing > 1 && chain[closing - 1].y == chain[0].y) --closing;
  if (closing <= 1) closing = n;
  for (std::size_t i = 0; i < n;) {
    const int row = chain[i].y;
    std::uint8_t* const line = centre + row * kScreenWidth;
    int left = chain[i].x, right = left;
    line[left] = colour;
    const std::size_t end = i < closing ? closing : n;
    for (++i; i < end && chain[i].y == row; ++i) {
      const int px = chain[i].x;
      line[px] = colour;
      left = std::min(left, px);
      right = std::max(right, px);
    }
    RowRuns& runs = row_runs[row + ry];
    if (i > closing) {
      runs.left[0] = std::min(runs.left[0], left);
      runs.right[0] = std::max(runs.right[0], right);
    } else if (runs.count < 2) {
      runs.left[runs.count] = left;
      runs.right[runs.count++] = right;
    } else {
      two_at_most = false;
    }
  }
  if (!two_at_most) return false;
  const bool solid = style.uniform();
  const std::uint8_t solid_colour = style.colour_at(0, 0);
  for (int r = 0; r < rows; ++r) {
    const RowRuns& runs = row_runs[r];
    if (runs.count != 2) continue;
    const int first = runs.left[0] <= runs.left[1] ? 0 : 1;
    const int gap_left = runs.right[first] + 1, gap_right = runs.left[1 - first] - 1;
    if (gap_left > gap_right) continue;
    if (solid)
      std::memset(centre + (r - ry) * kScreenWidth + gap_left, solid_colour,
                  static_cast<std::size_t>(gap_right - gap_left + 1));
    else
      style.paint_span(surface, y - ry + r, x + gap_left, x + gap_right);
  }
  surface.touch_rows(y - ry, y + ry);
  return true;
}

}  // namespace

// The interior is every pixel between the outline's leftmost and rightmost
// pixels of each row, so it never reaches past the outline.
void Painter::fillellipse(int x, int y, int xradius, int yradius) {
  const int rx = clamp_radius(xradius), ry = clamp_radius(yradius);
  const Chain outline = walk_arc({0, 360}, rx, ry);
  const FillStyle style(state_.fill_pattern, state_.fill_colour);
  const auto colour = static_cast<std::uint8_t>(state_.colour);
  const bool inside = static_cast<long long>(x) - rx >= 0 && static_cast<long long>(x) + rx < kScreenWidth &&
                      static_cast<long long>(y) - ry >= 0 && static_cast<long long>(y) + ry < kScreenHeight;
  if (inside && outline.size != 0 && fill_between_runs(surface_, outline, x, y, ry, style, colour)) return;

  struct Extent {
    int left = std::numeric_limits<int>::max(), right = std::numeric_limits<int>::min();
  };
  std::vector<Extent> rows(static_cast<std::size_t>(2 * ry + 1));
  // Consecutive pixels of the chain mostly share a row: each stretch of a
  // row is gathered before it meets the row's extent.
  const Pixel* const chain = outline.pixels.get();
  for (std::size_t i = 0; i < outline.size;) {
    const int row = chain[i].y;
    int left = chain[i].x, right = left;
    for (++i; i < outline.size && chain[i].y == row; ++i) {
      left = std::min(left, chain[i].x);
      right = std::max(right, chain[i].x);
    }
    Extent& e = rows[static_cast<std::size_t>(row + ry)];
    e.left = std::min(e.left, x + left);
    e.right = std::max(e.right, x + right);
  }
  const int first_row = y - ry;
  int top = kScreenHeight, bottom = -1;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int row = first_row + static_cast<int>(r);
    if (row < 0 || row >= kScreenHeight || rows[r].left > rows[r].right) continue;
    style.paint_span(surface_, row, std::max(rows[r].left, 0), std::min(rows[r].right, kScreenWidth - 1));
    top = std::min(top, row);
    bottom = std::max(bottom, row);
  }
  if (top <= bottom) surface_.touch_rows(top, bottom);
  plot_chain(surface_, outline, x, y, rx, ry, colour);
}

}  // namespace km
