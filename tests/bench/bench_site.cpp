// A site of 100 sources, two substances and their group on a 201 × 201
// grid, the worst wind at every node on all cores: the target is at most
// 2 s a run on 15 cores ("missed: ..." is printed when a run takes longer).
// Reported: source·node·wind evaluations a second, and the largest
// deviation of the search from the scan on a sample of nodes (at most 0.5 %).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include "app/site_run.h"
#include "core/site/site_field.h"

namespace {

using namespace km::site;

// Sources scattered over 3 km × 3 km (a fixed sequence), the grid 4 km wide.
SiteInputs hundred_sources() {
  SiteInputs in;
  in.name = "bench";
  in.A = 160;
  in.eta = 1;
  in.Tv = 20;
  in.u_max = 7;
  in.grid = Grid{-2000, -2000, 4000, 4000, 20};
  in.substances = {Substance{"0301", "NO2", 0.2, 1, 0.02, {}}, Substance{"0330", "SO2", 0.5, 1, 0.01, {}}};
  in.groups = {Group{"6009", {"0301", "0330"}}};
  std::mt19937 random(12);
  std::uniform_real_distribution<double> place(-1500, 1500), height(8, 120), unit(0, 1);
  for (int k = 0; k < 100; ++k) {
    Source s;
    s.name = "S" + std::to_string(k + 1);
    s.x = place(random);
    s.y = place(random);
    s.H = height(random);
    s.D = 0.3 + 2.5 * unit(random);
    s.w0 = 2 + 15 * unit(random);
    s.Tg = 20 + 180 * unit(random);
    s.emissions = {{"0301", 0.05 + 3 * unit(random)}, {"0330", 0.05 + 5 * unit(random)}};
    in.sources.push_back(s);
  }
  return in;
}

void BM_SiteWorstCaseHundredSources(benchmark::State& state) {
  const SiteInputs in = hundred_sources();
  std::size_t evaluations = 0;
  double slowest = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    km::SiteComputation done = km::compute_site_on_all_cores(in);
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    evaluations += done.evaluations;
    benchmark::DoNotOptimize(done);
  }
  state.counters["evaluations_per_s"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
  state.counters["slowest_run_s"] = slowest;
  state.counters["evaluations_per_node_layer"] =
      static_cast<double>(evaluations) / static_cast<double>(state.iterations()) / (201.0 * 201 * 3);
  if (slowest > 2.0) std::printf("missed: a 201 x 201 site of 100 sources took %.2f s (target 2 s)\n", slowest);
}
BENCHMARK(BM_SiteWorstCaseHundredSources)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Four rows of the same site on this thread alone: evaluations a second on one core.
void BM_SiteFourRowsOneCore(benchmark::State& state) {
  const SiteModel model = make_site_model(hundred_sources());
  SiteResult result = start_result(model);
  std::size_t evaluations = 0;
  for (auto _ : state) evaluations += compute_rows(model, result, 98, 102);
  state.counters["evaluations_per_s"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SiteFourRowsOneCore)->Unit(benchmark::kMillisecond);

// The search against the scan at 24 nodes of the same site (every layer).
void BM_SiteSearchAgainstScan(benchmark::State& state) {
  const SiteModel model = make_site_model(hundred_sources());
  double worst = 0;
  for (auto _ : state) {
    worst = 0;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> node(0, model.grid.nx - 1);
    for (int n = 0; n < 24; ++n) {
      const double x = model.grid.x(node(random)), y = model.grid.y(node(random));
      for (const LayerModel& layer : model.layers) {
        const WindValue sv = worst_by_scan(model, layer, x, y), fv = worst_at(model, layer, x, y);
        const double scan = sv.c, found = fv.c;
        if (std::abs(found - scan) > 0.005 * scan)
          std::printf(
              "missed: at (%g, %g) the scan finds %g mg/m3 (from %g deg, %g m/s), the search %g (from %g deg, %g "
              "m/s)\n",
              x, y, sv.c, sv.from, sv.speed, fv.c, fv.from, fv.speed);
        worst = std::max(worst, std::abs(found - scan) / scan);
      }
    }
  }
  state.counters["largest_deviation_percent"] = 100 * worst;
  if (worst > 0.005) std::printf("missed: the search is %.3f %% from the scan (at most 0.5 %%)\n", 100 * worst);
}
BENCHMARK(BM_SiteSearchAgainstScan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
