// Speed of the drawing primitives, each beside a minimal kernel doing the
// same work on the same surface (the yardsticks, measured in alternation
// with them; bench_ratio.h): lines against a plain Bresenham loop, the
// filled ellipse against a midpoint ellipse with span fills, the flood fill
// of the work area against a bar of the same area, and against a memset of
// the same area (reported without a target: the floor of any fill). Also a
// full-screen bar against a memset of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/painter.h"
#include "tests/bench/bench_ratio.h"

namespace km {
namespace {

void BM_MemsetScreenBytes(benchmark::State& state) {
  auto surface = std::make_unique<Surface>();
  std::uint8_t* pixels = surface->row(0);
  int colour = 0;
  for (auto _ : state) {
    std::memset(pixels, ++colour & 15, kScreenWidth * kScreenHeight);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_MemsetScreenBytes);

void BM_FullScreenBar(benchmark::State& state) {
  auto surface = std::make_unique<Surface>();
  Painter g(*surface);
  int colour = 0;
  for (auto _ : state) {
    g.setfillstyle(SOLID_FILL, ++colour & 15);
    g.bar(0, 0, kScreenWidth, kScreenHeight);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_FullScreenBar);

void BM_FullScreenPatternBar(benchmark::State& state) {
  auto surface = std::make_unique<Surface>();
  Painter g(*surface);
  g.setfillstyle(INTERLEAVE_FILL, 2);
  for (auto _ : state) {
    g.bar(0, 0, kScreenWidth, kScreenHeight);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}
BENCHMARK(BM_FullScreenPatternBar);

// Each kernel and yardstick draws on a surface of its own; a counter varies
// the colour so that no call repeats the last one's pixels exactly.
struct OwnSurface {
  std::unique_ptr<Surface> surface = std::make_unique<Surface>();
  int k = 0;
};
struct OwnPainter : OwnSurface {
  Painter g{*surface};
};

// The work area (0, 26)-(640, 454) inside a one-pixel frame, filled from
// its middle; every pass refills the same region.
template <int Pattern>
struct FloodFillWorkArea : OwnPainter {
  FloodFillWorkArea() {
    g.setcolor(3);
    g.rectangle(0, 26, kScreenWidth - 1, 454);
  }
  void operator()() {
    g.setfillstyle(Pattern, 4 + (++k & 1));
    g.floodfill(320, 240, 3);
  }
};

// The same work area as a bar: the 638x427 pixels inside the frame.
template <int Pattern>
struct BarWorkArea : OwnPainter {
  void operator()() {
    g.setfillstyle(Pattern, 4 + (++k & 1));
    g.bar(1, 27, kScreenWidth - 2, 453);
  }
};

// The same area set with one memset, from its first pixel to its last (the
// frame's two pixels between its rows too): the floor of any fill.
struct MemsetWorkArea : OwnSurface {
  void operator()() {
    std::uint8_t* first = surface->row(27) + 1;
    const std::uint8_t* last = surface->row(453) + kScreenWidth - 2;
    std::memset(first, 4 + (++k & 1), static_cast<std::size_t>(last - first + 1));
  }
};

// The yardstick line: the textbook integer Bresenham loop, no clipping, no
// styles (its end points are on the surface).
void bresenham(Surface& s, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  std::uint8_t* pixels = s.row(0);
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    pixels[y0 * kScreenWidth + x0] = colour;
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

struct Segment {
  int x1, y1, x2, y2;
};

// 1,024 lines between random points of the surface, the same every run.
const std::vector<Segment>& random_lines() {
  static const std::vector<Segment> lines = [] {
    std::mt19937 random(640480);
    std::uniform_int_distribution<int> x(0, kScreenWidth - 1), y(0, kScreenHeight - 1);
    std::vector<Segment> out(1024);
    for (Segment& l : out) l = {x(random), y(random), x(random), y(random)};
    return out;
  }();
  return lines;
}

struct LineHorizontal640 : OwnPainter {
  void operator()() {
    ++k;
    g.setcolor(k & 15);
    g.line(0, k & 255, kScreenWidth - 1, k & 255);
  }
};

struct BresenhamHorizontal640 : OwnSurface {
  void operator()() {
    ++k;
    bresenham(*surface, 0, k & 255, kScreenWidth - 1, k & 255, static_cast<std::uint8_t>(k & 15));
  }
};

struct LineRandom : OwnPainter {
  void operator()() {
    g.setcolor(++k & 15);
    for (const Segment& l : random_lines()) g.line(l.x1, l.y1, l.x2, l.y2);
  }
};

struct BresenhamRandom : OwnSurface {
  void operator()() {
    const auto colour = static_cast<std::uint8_t>(++k & 15);
    for (const Segment& l : random_lines()) bresenham(*surface, l.x1, l.y1, l.x2, l.y2, colour);
  }
};

// A 150x100-radius ellipse in the middle of the screen, filled solid and
// outlined in another colour.
struct FillEllipse150x100 : OwnPainter {
  FillEllipse150x100() { g.setcolor(15); }
  void operator()() {
    g.setfillstyle(SOLID_FILL, 1 + (++k & 1));
    g.fillellipse(320, 240, 150, 100);
  }
};

// The yardstick ellipse: the midpoint algorithm, each row's span filled once
// when the walk leaves it, the four mirrored outline pixels of every step.
void midpoint_filled_ellipse(Surface& s, int xc, int yc, int rx, int ry, std::uint8_t fill, std::uint8_t outline) {
  const std::int64_t rx2 = static_cast<std::int64_t>(rx) * rx, ry2 = static_cast<std::int64_t>(ry) * ry;
  auto spans = [&](int x, int y) {
    std::memset(s.row(yc - y) + xc - x, fill, static_cast<std::size_t>(2 * x + 1));
    if (y) std::memset(s.row(yc + y) + xc - x, fill, static_cast<std::size_t>(2 * x + 1));
  };
  int plotted[4 * 1024][2];
  int count = 0;
  auto plot = [&](int x, int y) {
    plotted[count][0] = x;
    plotted[count++][1] = y;
  };
  int x = 0, y = ry;
  std::int64_t px = 0, py = 2 * rx2 * y;
  std::int64_t p = ry2 - rx2 * ry + rx2 / 4;
  while (px < py) {
    plot(x, y);
    ++x;
    px += 2 * ry2;
    if (p < 0) {
      p += ry2 + px;
    } else {
      spans(x - 1, y);
      --y;
      py -= 2 * rx2;
      p += ry2 + px - py;
    }
  }
  p = ry2 * (2 * x + 1) * (2 * x + 1) / 4 + rx2 * (y - 1) * (y - 1) - rx2 * ry2;
  while (y >= 0) {
    plot(x, y);
    spans(x, y);
    --y;
    py -= 2 * rx2;
    if (p > 0) {
      p += rx2 - py;
    } else {
      ++x;
      px += 2 * ry2;
      p += rx2 - py + px;
    }
  }
  for (int i = 0; i < count; ++i) {
    const int ox = plotted[i][0], oy = plotted[i][1];
    s.row(yc - oy)[xc - ox] = s.row(yc - oy)[xc + ox] = outline;
    s.row(yc + oy)[xc - ox] = s.row(yc + oy)[xc + ox] = outline;
  }
}

struct MidpointEllipse150x100 : OwnSurface {
  void operator()() {
    midpoint_filled_ellipse(*surface, 320, 240, 150, 100, static_cast<std::uint8_t>(1 + (++k & 1)), 15);
  }
};

// The kernels alone, then each against its yardstick: the calls a side in a
// round (a few dozen microseconds) and the ratio's target.
BENCHMARK(bench::run_alone<LineHorizontal640>)->Name("BM_LineHorizontal640");
BENCHMARK(bench::run_alone<LineRandom>)->Name("BM_LineRandom");
BENCHMARK(bench::run_alone<FillEllipse150x100>)->Name("BM_FillEllipse150x100");
BENCHMARK(bench::run_alone<FloodFillWorkArea<SOLID_FILL>>)->Name("BM_FloodFillWorkArea/1");
BENCHMARK(bench::run_alone<FloodFillWorkArea<INTERLEAVE_FILL>>)->Name("BM_FloodFillWorkArea/9");

const bool kPairs[] = {
    bench::register_pair<LineHorizontal640, BresenhamHorizontal640>("line_horizontal_640", 64, 1.5),
    bench::register_pair<LineRandom, BresenhamRandom>("line_random", 1, 1.5),
    bench::register_pair<FillEllipse150x100, MidpointEllipse150x100>("fillellipse_150x100", 4, 2.0),
    bench::register_pair<FloodFillWorkArea<SOLID_FILL>, BarWorkArea<SOLID_FILL>>("floodfill_work_area_solid", 4, 3.0),
    bench::register_pair<FloodFillWorkArea<INTERLEAVE_FILL>, BarWorkArea<INTERLEAVE_FILL>>(
        "floodfill_work_area_interleave", 2, 3.0),
    bench::register_pair<FloodFillWorkArea<SOLID_FILL>, MemsetWorkArea>("floodfill_work_area_solid_vs_memset", 4, 0),
};

}  // namespace
}  // namespace km
