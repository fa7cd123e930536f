// The batch's text on one core, piece by piece: reading one case of the
// batch benchmark's load from its TOML, its JSON line, and the line's floats
// alone (the shortest digits, most of the line's time). No target: the
// batch's targets are tools/bench_batch.sh's; these show where its time goes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cases/case_json.h"
#include "cases/case_reader.h"
#include "cases/case_run.h"
#include "cases/json_float.h"

namespace {

// One case as tools/script_start.sh's cases_file writes it (its first).
constexpr std::string_view kLoadCase = R"([[case]]
name = "load-1"
[case.emission]
topl = 1
wid_t = 1
tip_gor = 1
tip_zlul = 3
prom = 2
nk = 1
metod = 2
Tag = 1600
Bp = 50.0700
Qpn = 22836
Vg = 6.58
Np = 0.6
Sp = 0.3
Ap = 10.2
ag = 1.0
a = 1.4
a1 = 0.3
Vtr = 0
dat = 0.04
r = 10
dW = 2.0
Dn = 694.4445
Df = 300.3900
nso21 = 0.2
q3 = 0.1
q4 = 0.5
[case.dispersion]
h = 120.1
d = 7.2
w0 = 18.2
u = 6.5
dt = 115.5
vw0 = 6.02
tuh = 140.1
alfa = 1.4
a = 140
bf = 1
hx = 200
hy = 25
n1 = 99
)";

km::Case load_case() { return km::parse_case_text(kLoadCase, "load.toml", km::KeysNeeded::Every, 1)->cases.front(); }

void BM_CaseRead(benchmark::State& state) {
  for (auto _ : state) {
    km::Result<km::CaseSet> set = km::parse_case_text(kLoadCase, "load.toml", km::KeysNeeded::Every, 1);
    benchmark::DoNotOptimize(set);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CaseRead);

void BM_CaseJsonLine(benchmark::State& state) {
  const km::Case c = load_case();
  const km::CaseRun run = km::run_case(c);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string line = km::case_json_line(c, 1, run);
    bytes += line.size();
    benchmark::DoNotOptimize(line.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_CaseJsonLine);

// The case's profiles, as the line writes them: items are floats.
void BM_JsonFloatsOfALine(benchmark::State& state) {
  const km::CaseRun run = km::run_case(load_case());
  std::vector<float> values;
  for (const std::vector<float>* column : {&run.dispersion->x, &run.dispersion->cx, &run.dispersion->cxu,
                                           &run.dispersion->y, &run.dispersion->cy, &run.dispersion->cyu})
    values.insert(values.end(), column->begin(), column->end());
  std::vector<char> text(values.size() * (km::kJsonFloatChars + 1));
  for (auto _ : state) {
    char* at = km::json_float_list(text.data(), values.data(), values.size());
    benchmark::DoNotOptimize(at);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_JsonFloatsOfALine);

}  // namespace
