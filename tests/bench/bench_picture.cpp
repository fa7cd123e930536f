// Picture decoding: the largest picture of the program's library (the logo,
// 521x366), and a full-screen picture of noise, the worst case for the
// run-length decoder; drawing a decoded picture.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/pcx.h"
#include "platform/picture_library.h"

namespace {

// The library the build writes next to the program: build/pelmar.lib, two
// levels above this benchmark (build/tests/bench).
std::vector<std::uint8_t> built_library() {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const auto path = km::locate_picture_library((self.parent_path() / ".." / ".." / "karmitas").string());
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_DecodeLogo(benchmark::State& state) {
  const auto library = built_library();
  const auto logo = km::find_library_member(library, "karmit.pbr");
  if (!logo) {
    state.SkipWithError("pelmar.lib with karmit.pbr not found (build the picture_library target)");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(km::decode_pcx(*logo));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * logo->size()));
}
BENCHMARK(BM_DecodeLogo);

km::IndexedImage noise_screen() {
  km::IndexedImage image;
  image.width = km::kScreenWidth;
  image.height = km::kScreenHeight;
  std::uint32_t seed = 12345;
  for (int i = 0; i < image.width * image.height; ++i) {
    seed = seed * 1664525u + 1013904223u;
    image.pixels.push_back(static_cast<std::uint8_t>(seed >> 28));
  }
  return image;
}

void BM_DecodeNoiseScreen(benchmark::State& state) {
  const auto bytes = km::encode_pcx(noise_screen(), km::standard_palette());
  for (auto _ : state) benchmark::DoNotOptimize(km::decode_pcx(bytes));
}
BENCHMARK(BM_DecodeNoiseScreen);

void BM_BlitScreen(benchmark::State& state) {
  const auto image = noise_screen();
  km::Surface surface;
  for (auto _ : state) {
    km::blit_indexed(surface, image, 0, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlitScreen);

}  // namespace
