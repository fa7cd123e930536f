// A drawing kernel against its yardstick, measured in alternation: each
// iteration is one round of a few calls of the one, then as many of the
// other (the order swapped every round), and each side keeps its quickest
// round. A slow spell of a shared machine then falls on both sides alike
// instead of on whichever ran at that moment, and the quickest rounds of
// many show the cost of the work itself. The pair's benchmark is named
// "ratio/WHAT" and reports the ratio and its target as counters, which
// bench_main.cpp prints as "ratio:" and "missed:" lines.
//
// A kernel or yardstick is a default-constructible type whose call operator
// draws once (on a surface of its own).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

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

template <class Kernel, class Yardstick>
void run_pair(benchmark::State& state, int calls, double target) {
  Kernel kernel;
  Yardstick yardstick;
  double best_kernel = std::numeric_limits<double>::infinity(), best_yardstick = best_kernel;
  bool kernel_first = true;
  for (auto _ : state) {
    if (kernel_first) {
      best_kernel = std::min(best_kernel, time_calls(kernel, calls));
      best_yardstick = std::min(best_yardstick, time_calls(yardstick, calls));
    } else {
      best_yardstick = std::min(best_yardstick, time_calls(yardstick, calls));
      best_kernel = std::min(best_kernel, time_calls(kernel, calls));
    }
    kernel_first = !kernel_first;
  }
  state.counters["kernel_ns"] = best_kernel;
  state.counters["yardstick_ns"] = best_yardstick;
  state.counters["ratio"] = best_kernel / best_yardstick;
  state.counters["target"] = target;
}

// Each pair runs this long whatever the command line asks of the other
// benchmarks: rounds enough to meet the machine's quiet moments.
constexpr double kPairSeconds = 0.5;

// Registers the pair "ratio/WHAT": `calls` calls a side each round, the
// ratio at most `target`.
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
