// The kernels and yardsticks whose ratios bench_main.cpp prints run
// repeatedly and report their least time: on a busy machine that is the
// nearest to the cost of the work itself.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace km::bench {

inline double least(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

inline void ratio_runs(benchmark::internal::Benchmark* b) {
  b->Repetitions(7)->ReportAggregatesOnly(true)->ComputeStatistics("min", least);
}

}  // namespace km::bench
