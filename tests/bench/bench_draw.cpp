// Speed of the drawing primitives that cover the screen. Targets: a
// full-screen bar within 3x of a memset of the same bytes, a flood fill of
// the whole work area within 10x of the full-screen bar.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "platform/painter.h"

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

// The work area (0, 26)-(640, 454) inside a one-pixel frame, filled from
// its middle; every pass refills the same region.
void BM_FloodFillWorkArea(benchmark::State& state) {
  auto surface = std::make_unique<Surface>();
  Painter g(*surface);
  g.setcolor(3);
  g.rectangle(0, 26, kScreenWidth - 1, 454);
  int colour = 0;
  for (auto _ : state) {
    g.setfillstyle(static_cast<int>(state.range(0)), 4 + (++colour & 1));
    g.floodfill(320, 240, 3);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenWidth * (454 - 26 + 1));
}
BENCHMARK(BM_FloodFillWorkArea)->Arg(SOLID_FILL)->Arg(INTERLEAVE_FILL);

}  // namespace
}  // namespace km
