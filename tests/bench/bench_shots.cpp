// Shots are written at every key read of a scripted run: the cost of one
// PNG of a busy screen never seen before bounds how long scripts with shots
// take; the usual shot differs from one seen before in a few rows.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/png_writer.h"
#include "platform/surface.h"

namespace {

void BM_WriteShot(benchmark::State& state) {
  km::Surface surface;
  for (int y = 0; y < km::kScreenHeight; ++y)
    for (int x = 0; x < km::kScreenWidth; ++x)
      surface.set_pixel(x, y, static_cast<std::uint8_t>(((x * 7) ^ (y * 13)) % 16));
  const std::string path =
      (std::filesystem::temp_directory_path() / ("karmitas-bench-" + std::to_string(getpid()) + ".png")).string();
  for (auto _ : state) benchmark::DoNotOptimize(km::write_png(path, surface));
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteShot)->Unit(benchmark::kMillisecond);

// The usual shot of a scripted run: one band of rows changed since the last
// picture (a typed digit, a moved highlight), between two screens seen before
// and one not; the PNG bytes are made each time.
void BM_EncodeAfterASmallChange(benchmark::State& state) {
  km::Surface surface;
  for (int y = 0; y < km::kScreenHeight; ++y)
    for (int x = 0; x < km::kScreenWidth; ++x)
      surface.set_pixel(x, y, static_cast<std::uint8_t>(((x / 9) ^ (y / 7)) % 16));
  km::PngEncoder encoder;
  std::uint8_t colour = 0;
  for (auto _ : state) {
    colour = static_cast<std::uint8_t>((colour + 1) % 3);
    surface.set_pixel(100, 200, colour);
    encoder.encode(surface);
    benchmark::DoNotOptimize(encoder.bytes().data());
  }
}
BENCHMARK(BM_EncodeAfterASmallChange)->Unit(benchmark::kMicrosecond);

}  // namespace
