// The benchmark program's start: runs the benchmarks as usual, then sets the
// painter's kernels against their yardsticks measured in the same run: a
// ratio line per pair, and "missed: <what> <ratio> (target <target>)" for
// each pair over its target (scripts read these lines; timing never fails
// the run).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct RatioTarget {
  const char* what;
  const char* kernel;  // benchmark names
  const char* yardstick;
  double target;  // at most this many times the yardstick's CPU time
};

constexpr RatioTarget kTargets[] = {
    {"line_horizontal_640", "BM_LineHorizontal640", "BM_YardstickBresenhamHorizontal640", 1.5},
    {"line_random", "BM_LineRandom", "BM_YardstickBresenhamRandom", 1.5},
    {"fillellipse_150x100", "BM_FillEllipse150x100", "BM_YardstickMidpointEllipse150x100", 2.0},
    {"text_8x8_line", "BM_BitmapTextLine", "BM_YardstickByteMaskTextLine", 2.0},
    {"floodfill_work_area_solid", "BM_FloodFillWorkArea/1", "BM_BarWorkArea/1", 3.0},
    {"floodfill_work_area_interleave", "BM_FloodFillWorkArea/9", "BM_BarWorkArea/9", 3.0},
};

// The console output as usual, keeping each benchmark's least CPU time per
// iteration: its "min" statistic over repetitions (bench_ratio.h), or else
// the least of its single runs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      const bool least = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
      if (run.run_type != Run::RT_Iteration && !least) continue;
      const double cpu = run.cpu_accumulated_time / static_cast<double>(run.iterations);
      std::string name = run.run_name.str();
      if (const auto repeats = name.find("/repeats:"); repeats != std::string::npos) name.erase(repeats);
      auto [it, added] = cpu_.emplace(name, cpu);
      if (!added && cpu < it->second) it->second = cpu;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void print_ratios() const {
    for (const RatioTarget& t : kTargets) {
      const auto kernel = cpu_.find(t.kernel), yardstick = cpu_.find(t.yardstick);
      if (kernel == cpu_.end() || yardstick == cpu_.end() || yardstick->second <= 0) continue;
      const double ratio = kernel->second / yardstick->second;
      std::printf("ratio: %s %.2f (target %.1f)\n", t.what, ratio, t.target);
      if (ratio > t.target) std::printf("missed: %s %.2f (target %.1f)\n", t.what, ratio, t.target);
    }
    std::fflush(stdout);
  }

 private:
  std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                               : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
  return 0;
}
