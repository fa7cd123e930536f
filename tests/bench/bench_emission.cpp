// The emission calculation by both methods (well under a microsecond a
// case), a refused case, the report text, and whole cases (calculation and
// report text) a second on one core: the target is 200,000.
#include <benchmark/benchmark.h>

#include "core/emission/emission_calc.h"
#include "core/emission/emission_report.h"

namespace {

// Everything except metod is fixed, so both methods are timed on the same case.
km::EmissionInputs example(std::int16_t metod) {
  km::EmissionInputs in;
  in.topl = 1, in.wid_t = 1, in.tip_gor = 1, in.tip_zlul = 3, in.prom = 2, in.nk = 1, in.metod = metod;
  in.Tag = 1600, in.Bp = 111.1f, in.Qpn = 22836, in.Vg = 6.58f, in.Np = 0.6f, in.Sp = 0.3f, in.Ap = 10.2f;
  in.ag = 1.0f, in.a = 1.4f, in.a1 = 0.3f, in.Vtr = 1e-10f, in.dat = 0.04f, in.r = 10, in.dW = 2.0f;
  in.Dn = 694, in.Df = 667, in.nso21 = 0.2f, in.q3 = 0.1f, in.q4 = 0.5f;
  return in;
}

void BM_EmissionCalculation(benchmark::State& state) {
  // range(0) is the value given by Arg at the registration, used here as the method.
  km::EmissionInputs in = example(static_cast<std::int16_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    km::EmissionOutcome out = km::calculate_emission(in);
    benchmark::DoNotOptimize(out);
  }
}
// Each Arg registers a run of its own, and ArgName puts the method into its name, as in "metod:1".
BENCHMARK(BM_EmissionCalculation)->Arg(1)->Arg(2)->ArgName("metod");

void BM_EmissionRefused(benchmark::State& state) {
  km::EmissionInputs in = example(1);
  // With dat at 0.04 the sum is 0.9 + 0.02 = 0.92, which is below 1. Raising `a` to 0.98 or more
  // would no longer give the refused case.
  in.a = 0.9f;  // a + dat/2 below 1
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    km::EmissionOutcome out = km::calculate_emission(in);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_EmissionRefused);

void BM_EmissionReportText(benchmark::State& state) {
  const km::EmissionInputs in = example(1);
  // The dereference needs an accepted case, so the example inputs must stay valid for method 1.
  const km::EmissionResults res = *km::calculate_emission(in).results;
  for (auto _ : state) {
    std::string bytes = km::emission_report(in, res);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_EmissionReportText);

void BM_EmissionCaseWithReport(benchmark::State& state) {
  km::EmissionInputs in = example(static_cast<std::int16_t>(state.range(0)));
  for (auto _ : state) {
    // Without this the compiler could treat the inputs as constant and move the calculation out of
    // the loop.
    benchmark::DoNotOptimize(in);
    const km::EmissionOutcome out = km::calculate_emission(in);
    std::string bytes = km::emission_report(in, *out.results);
    benchmark::DoNotOptimize(bytes);
  }
  // Counting one item a pass gives whole cases per second, for each method separately.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmissionCaseWithReport)->Arg(1)->Arg(2)->ArgName("metod");

}  // namespace
