// The benchmark program's start: runs the benchmarks as usual, then prints
// for each kernel measured against its yardstick (bench_ratio.h) a line
// "ratio: <what> <ratio> (median <median ratio>, target <target>)", the ratio
// of the quickest rounds first, and "missed: <what> <ratio> (target
// <target>)" when that ratio is over the target, "missed: <what> median
// <median ratio> (target <target>)" when the median rounds' ratio is (scripts
// read these lines; timing never fails the run). A pair without a target
// prints "(median <median ratio>, no target)" and misses nothing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Ratio {
  std::string what;
  double ratio, median, target;
};

// The console output as usual, keeping the ratios of the pairs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    static const std::string kPrefix = "ratio/";
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.error_occurred || name.rfind(kPrefix, 0) != 0) continue;
      const auto ratio = run.counters.find("ratio"), median = run.counters.find("median_ratio"),
                 target = run.counters.find("target");
      if (ratio == run.counters.end() || median == run.counters.end() || target == run.counters.end()) continue;
      // The name is "ratio/WHAT" and maybe "/min_time:..." after it.
      const std::string what = name.substr(kPrefix.size(), name.find('/', kPrefix.size()) - kPrefix.size());
      ratios_.push_back({what, ratio->second.value, median->second.value, target->second.value});
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void print_ratios() const {
    for (const Ratio& r : ratios_) {
      if (r.target <= 0) {
        std::printf("ratio: %s %.2f (median %.2f, no target)\n", r.what.c_str(), r.ratio, r.median);
        continue;
      }
      std::printf("ratio: %s %.2f (median %.2f, target %.1f)\n", r.what.c_str(), r.ratio, r.median, r.target);
      if (r.ratio > r.target) std::printf("missed: %s %.2f (target %.1f)\n", r.what.c_str(), r.ratio, r.target);
      if (r.median > r.target)
        std::printf("missed: %s median %.2f (target %.1f)\n", r.what.c_str(), r.median, r.target);
    }
    std::fflush(stdout);
  }

 private:
  std::vector<Ratio> ratios_;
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
