// A site of 100 sources, two substances and their group on a 201 × 201
// grid, the worst wind at every node on all cores: the target is at most
// 2 s a run on 15 cores ("missed: ..." is printed when a run takes longer).
// Reported: source·node·wind evaluations a second, the kernel's alone on one
// core for each build (target at least 6·10⁸), and the largest shortfall of
// the search below the fine brute-force scan on a sample of nodes (at most
// 0.1 %).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>

#include "app/site_run.h"
#include "core/site/site_field.h"
#include "core/site/site_kernel.h"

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

// The kernel alone: 200 terms of the same site seen from its centre, one
// wind after another, the processor's build and the baseline build.
template <bool kBaseline>
void BM_SiteKernel(benchmark::State& state) {
  const SiteModel model = make_site_model(hundred_sources());
  KernelTerms terms;
  std::vector<double> cmu, inverse_xmu;
  for (const LayerModel& layer : {model.layers[0], model.layers[1]})
    for (const Term& t : layer.terms) {
      terms.add(-t.x, -t.y, t.F, t.H, model.inputs.method);
      const double q = 2.5 / t.um;
      cmu.push_back(t.cm * r_factor(q));
      inverse_xmu.push_back(1 / (p_factor(q) * t.xm));
    }
  std::vector<double> parts(terms.size());
  std::size_t evaluations = 0;
  double from = 0, sum = 0;
  const auto thread_seconds = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
  };
  KernelFarRoom far_room;
  far_room.fit(terms.size());
  const double start = thread_seconds();
  for (auto _ : state) {
    const double a = from * 3.14159265358979 / 180;
    const KernelWind wind{-std::sin(a), -std::cos(a), 2.5, cmu.data(), inverse_xmu.data(), &far_room};
    if (kBaseline)
      kernel_parts_baseline(terms, wind, parts.data(), 0, terms.size());
    else
      kernel_parts(terms, wind, parts.data(), 0, terms.size());
    sum += kernel_total(parts.data(), parts.size());
    from = from >= 359 ? 0 : from + 1;
    evaluations += terms.size();
  }
  benchmark::DoNotOptimize(sum);
  // On this thread's CPU time: a busy machine's waits are not the kernel's.
  const double rate = static_cast<double>(evaluations) / (thread_seconds() - start);
  std::printf("site kernel, %s build: %.3g source-wind evaluations a second on one core\n",
              kBaseline ? "the baseline" : "this processor's", rate);
  if (!kBaseline && rate < 6e8)
    std::printf("missed: the site kernel does %.3g evaluations a second (target 6e8)\n", rate);
  state.counters["evaluations_per_s"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SiteKernel<false>)->Name("BM_SiteKernel/built_for_this_processor")->Iterations(2'000'000);
BENCHMARK(BM_SiteKernel<true>)->Name("BM_SiteKernel/baseline")->Iterations(1'000'000);

// The search against the fine brute-force scan at 12 nodes of the same site
// (every layer): the largest shortfall, found below the scan.
void BM_SiteSearchAgainstFineScan(benchmark::State& state) {
  const SiteModel model = make_site_model(hundred_sources());
  double worst = 0;
  for (auto _ : state) {
    worst = 0;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> node(0, model.grid.nx - 1);
    for (int n = 0; n < 12; ++n) {
      const double x = model.grid.x(node(random)), y = model.grid.y(node(random));
      for (const LayerModel& layer : model.layers) {
        const WindValue sv = worst_by_fine_scan(model, layer, x, y), fv = worst_at(model, layer, x, y);
        const double shortfall = sv.c > 0 ? (sv.c - fv.c) / sv.c : 0;
        if (shortfall > 0.001)
          std::printf(
              "missed: at (%g, %g) the fine scan finds %g mg/m3 (from %g deg, %g m/s), the search %g (from %g deg, "
              "%g m/s)\n",
              x, y, sv.c, sv.from, sv.speed, fv.c, fv.from, fv.speed);
        worst = std::max(worst, shortfall);
      }
    }
  }
  state.counters["largest_shortfall_percent"] = 100 * worst;
  std::printf("the search against the fine scan at 12 nodes of the 100-source site: largest shortfall %.4f %%\n",
              100 * worst);
  if (worst > 0.001) std::printf("missed: the search is %.4f %% below the fine scan (at most 0.1 %%)\n", 100 * worst);
}
BENCHMARK(BM_SiteSearchAgainstFineScan)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
