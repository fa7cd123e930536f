// A city of 100,000 sources on a 201 × 201 grid, one substance: every map
// file of its layer (target 10 s) and a key of the map screen (target 0.1 s),
// where labels are placed through a cell index and sources past what a map
// can label go unlabelled. A slower mean prints "missed: ...".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "maps/site_map_files.h"
#include "platform/headless_machine.h"
#include "platform/key_codes.h"
#include "platform/painter.h"
#include "platform/picture_library.h"
#include "platform/program_exit.h"
#include "platform/surface.h"
#include "shell/app.h"
#include "shell/program_state.h"
#include "site_map/site_map_screen.h"

namespace {

constexpr int kSources = 100000;
constexpr double kFilesTargetSeconds = 10, kKeyTargetSeconds = 0.1;

const km::SiteMap& city() {
  static const km::SiteMap site = [] {
    km::SiteMap s;
    s.site_name = "Город";
    s.method = "МРР-2017";
    s.grid = km::GridGeometry{-10000, -10000, 100, 201, 201};
    s.levels = {0.1, 0.25, 0.5, 1, 2};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-9800, 9800);
    for (int k = 0; k < kSources; ++k) s.sources.push_back({"И" + std::to_string(k + 1), place(random), place(random)});
    s.points = {{"Жилой дом", 1200, 800}, {"Школа", -3000, 2500}};
    km::MapLayer layer{"0301", "Азота диоксид", false, {}, {}};
    for (int j = 0; j < s.grid.ny; ++j)
      for (int i = 0; i < s.grid.nx; ++i) {
        const double share = 2.5 * std::exp(-std::hypot(s.grid.x(i) - 1500, s.grid.y(j) + 800) / 4000) +
                             0.3 * std::cos(s.grid.x(i) / 1700) * std::sin(s.grid.y(j) / 2300);
        layer.nodes.push_back({share * 0.2, share, 180, 2});
      }
    for (std::size_t k = 0; k < s.points.size(); ++k) layer.points.push_back(layer.nodes[100 * 201 + 100]);
    s.layers.push_back(layer);
    return s;
  }();
  return site;
}

void BM_ManySourcesMapFiles(benchmark::State& state) {
  const km::SiteMap& site = city();
  const km::MapTitle title{"25.12.2026", "1.00"};
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto files = km::site_map_files(site, title);
    benchmark::DoNotOptimize(files);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double mean = seconds / static_cast<double>(state.iterations());
  state.counters["seconds"] = mean;
  if (mean > kFilesTargetSeconds)
    std::printf("missed: the map files of 100,000 sources take %.2f s (target %.0f s)\n", mean, kFilesTargetSeconds);
}
BENCHMARK(BM_ManySourcesMapFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Arrow keys on the map screen, each drawing the whole screen again; the
// first key's isolines are traced before the timing starts.
void BM_ManySourcesMapScreenKey(benchmark::State& state) {
  const km::SiteMap& site = city();
  constexpr int kKeys = 20;
  double seconds = 0;
  long keys = 0;
  for (auto _ : state) {
    std::vector<int> codes;
    for (int k = 0; k < kKeys; ++k)
      codes.insert(codes.end(), {km::keys::kExtended, k % 2 ? km::keys::kLeft : km::keys::kUp});
    codes.push_back(km::keys::kEsc);
    km::Surface surface;
    km::Painter painter(surface);
    km::HeadlessMachine machine(std::move(codes));
    const km::PictureLibrary pictures("");
    km::ProgramState program_state;
    km::App app{painter, machine, pictures, program_state, {}};
    (void)km::layer_isolines(site, site.layers[0]);  // warms the caches the screen's first draw meets
    const auto start = std::chrono::steady_clock::now();
    km::run_site_map(app, site);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    keys += kKeys + 1;
  }
  const double per_key = seconds / static_cast<double>(keys);
  state.counters["seconds_per_key"] = per_key;
  if (per_key > kKeyTargetSeconds)
    std::printf("missed: a key of the map screen with 100,000 sources takes %.3f s (target %.1f s)\n", per_key,
                kKeyTargetSeconds);
}
BENCHMARK(BM_ManySourcesMapScreenKey)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
