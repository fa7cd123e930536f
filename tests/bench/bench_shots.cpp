// Shots are written at every key read of a scripted run: the cost of one
// PNG of a busy screen bounds how long scripts with shots take.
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

}  // namespace
