// The dispersion model with a 100-point profile, the report text of it, and
// whole cases (model and report text) a second on one core: the target is
// 20,000.
#include <benchmark/benchmark.h>

#include "core/dispersion/dispersion_model.h"
#include "core/dispersion/dispersion_report.h"

namespace {

km::DispersionInputs hundred_points() {
  km::DispersionInputs in;
  in.Mno2 = 20, in.Mso2 = 80;
  in.h = 120.1f, in.d = 7.2f, in.w0 = 18.2f, in.u = 6.5f;
  in.dt = 115.5f, in.vw0 = 6.02f, in.tuh = 140.1f, in.alfa = 1.4f;
  // n1 is 99 for the profile of 100 points; changing it changes the work that is measured.
  in.a = 140, in.bf = 1, in.hx = 200, in.hy = 25, in.n1 = 99;
  return in;
}

void BM_DispersionModel(benchmark::State& state) {
  const km::DispersionInputs in = hundred_points();
  for (auto _ : state) {
    km::DispersionOutcome out = km::calculate_dispersion(in);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_DispersionModel);

void BM_DispersionReportText(benchmark::State& state) {
  const km::DispersionInputs in = hundred_points();
  // The results are computed once outside the loop, so only the text is timed. The dereference
  // relies on these inputs being accepted by the model.
  const km::DispersionResults res = *km::calculate_dispersion(in).results;
  for (auto _ : state) {
    std::string bytes = km::dispersion_report(in, res);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_DispersionReportText);

void BM_DispersionCaseWithReport(benchmark::State& state) {
  km::DispersionInputs in = hundred_points();
  for (auto _ : state) {
    // Passing the inputs through DoNotOptimize makes the compiler assume that they may have
    // changed, so it cannot compute the case once and reuse it. That is why `in` is not const
    // here.
    benchmark::DoNotOptimize(in);
    const km::DispersionOutcome out = km::calculate_dispersion(in);
    std::string bytes = km::dispersion_report(in, *out.results);
    benchmark::DoNotOptimize(bytes);
  }
  // This adds an items-per-second figure, the number to compare with the target.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DispersionCaseWithReport);

}  // namespace
