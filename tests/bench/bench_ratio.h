// A drawing kernel against its yardstick, measured in alternation: each
// iteration is one round of a few calls of the one, then as many of the
// other (the order swapped every round). A slow spell of a shared machine
// then falls on both sides alike instead of on whichever ran at that moment.
// Two ratios come of the rounds: of each side's quickest round (the cost of
// the work itself) and of each side's median round (a kernel slow one call in
// a few, which the quickest round hides, shows there). The pair's benchmark
// is named "ratio/WHAT" and reports both ratios and the target as counters,
// which bench_main.cpp prints as "ratio:" and "missed:" lines; a target of 0
// reports the ratios alone.
//
// A kernel or yardstick is a default-constructible type whose call operator
// draws once (on a surface of its own).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

namespace km::bench {

// Nanoseconds per call of `calls` calls of `work`.
template <class Work>
double time_calls(Work& work, int calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) {
    work();
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / calls;
}

// The median of the rounds' times (the upper middle one of an even count).
inline double median(std::vector<double> rounds) {
  if (rounds.empty()) return std::numeric_limits<double>::quiet_NaN();
  const auto middle = rounds.begin() + static_cast<long>(rounds.size() / 2);
  std::nth_element(rounds.begin(), middle, rounds.end());
  return *middle;
}

template <class Kernel, class Yardstick>
void run_pair(benchmark::State& state, int calls, double target) {
  Kernel kernel;
  Yardstick yardstick;
  std::vector<double> kernel_rounds, yardstick_rounds;
  bool kernel_first = true;
  for (auto _ : state) {
    if (kernel_first) {
      kernel_rounds.push_back(time_calls(kernel, calls));
      yardstick_rounds.push_back(time_calls(yardstick, calls));
    } else {
      yardstick_rounds.push_back(time_calls(yardstick, calls));
      kernel_rounds.push_back(time_calls(kernel, calls));
    }
    kernel_first = !kernel_first;
  }
  const double best_kernel = *std::min_element(kernel_rounds.begin(), kernel_rounds.end());
  const double best_yardstick = *std::min_element(yardstick_rounds.begin(), yardstick_rounds.end());
  const double median_kernel = median(kernel_rounds), median_yardstick = median(yardstick_rounds);
  state.counters["kernel_ns"] = best_kernel;
  state.counters["yardstick_ns"] = best_yardstick;
  state.counters["ratio"] = best_kernel / best_yardstick;
  state.counters["median_kernel_ns"] = median_kernel;
  state.counters["median_yardstick_ns"] = median_yardstick;
  state.counters["median_ratio"] = median_kernel / median_yardstick;
  state.counters["target"] = target;
}

// Each pair runs this long whatever the command line asks of the other
// benchmarks: rounds enough to meet the machine's quiet moments.
constexpr double kPairSeconds = 0.5;

// Registers the pair "ratio/WHAT": `calls` calls a side each round, both
// ratios at most `target` (0: no target).
template <class Kernel, class Yardstick>
bool register_pair(const std::string& what, int calls, double target) {
  benchmark::RegisterBenchmark(("ratio/" + what).c_str(), [calls, target](benchmark::State& state) {
    run_pair<Kernel, Yardstick>(state, calls, target);
  })->MinTime(kPairSeconds);
  return true;
}

// A kernel or yardstick on its own, as an ordinary benchmark.
template <class Work>
void run_alone(benchmark::State& state) {
  Work work;
  for (auto _ : state) {
    work();
    benchmark::ClobberMemory();
  }
}

}  // namespace km::bench
