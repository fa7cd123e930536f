/*
 * Runs a case's emission calculation first and its dispersion calculation second, because the
 * second takes two rates from the first. A result is stored only after its numbers have been
 * checked to be finite; otherwise a refusal names the key concerned. The inputs of a calculation
 * that was started are kept even when it is refused.
 */
#include "cases/case_run.h"

#include <cmath>

#include "core/results/result_rows.h"
#include "core/results/substances.h"

namespace km {
namespace {

// A result that is not a finite number (inputs far outside what the method
// was made for) is no result: no output may show it.
std::string non_finite_reason(std::string_view key) {
  return "РЕЗУЛЬТАТ " + std::string(key) + " НЕ КОНЕЧНОЕ ЧИСЛО: ИСХОДНЫЕ ДАННЫЕ ВНЕ ОБЛАСТИ МЕТОДА";
}

// Each row holds a pointer to a member of the record. Returns the address of the first offending
// row's key, so `rows` must outlive the result; null means all are finite.
template <class Rows, class Record>
const std::string_view* first_non_finite(const Rows& rows, const Record& record) {
  for (const auto& row : rows)
    if (!std::isfinite(record.*row.member)) return &row.key;
  return nullptr;
}

std::optional<std::string_view> non_finite_emission(const EmissionResults& res) {
  if (const auto* key = first_non_finite(kEmissionResultRows, res)) return *key;
  // Only the coefficients of the method that was used are checked: `vti` for metod 1, `richter`
  // for any other.
  if (res.metod == 1) {
    if (const auto* key = first_non_finite(kVtiCoefficientRows, res.vti)) return *key;
  } else if (const auto* key = first_non_finite(kRichterCoefficientRows, res.richter)) {
    return *key;
  }
  for (std::size_t k = 0; k < kSubstanceCount; ++k) {
    if (!std::isfinite(res.ground.*kSubstances[k].ground)) return kSubstances[k].key;
    if (!std::isfinite(res.ground.Ci[k])) return "toxicity_percent";
  }
  if (!std::isfinite(res.ground.g)) return "dilution";
  return std::nullopt;
}

// Single values come before the columns, so they are named first when both are faulty. The column
// keys are literals, so the returned view stays valid.
std::optional<std::string_view> non_finite_dispersion(const DispersionResults& res) {
  if (const auto* key = first_non_finite(kDispersionResultRows, res)) return *key;
  for (auto [key, column] :
       {std::pair{"x", &res.x}, {"Cx", &res.cx}, {"Cxu", &res.cxu}, {"y", &res.y}, {"Cy", &res.cy}, {"Cyu", &res.cyu}})
    for (float v : *column)
      if (!std::isfinite(v)) return std::string_view(key);
  return std::nullopt;
}

}  // namespace

CaseRun run_case(const Case& c) {
  CaseRun run;
  if (c.emission) {
    run.emission_inputs = c.emission->values;
    EmissionOutcome outcome = calculate_emission(*run.emission_inputs);
    if (!outcome.results)
      run.refusals.push_back({"emission", std::string(outcome.problem.key), std::move(outcome.problem.reason)});
    else if (const auto key = non_finite_emission(*outcome.results))
      run.refusals.push_back({"emission", std::string(*key), non_finite_reason(*key)});
    else
      run.emission = std::move(*outcome.results);
  }
  if (c.dispersion) {
    // A copy, since the rates may be replaced: with an emission table, Mno2 and Mso2 come from its
    // results even if the file gives them under [dispersion].
    DispersionInputs in = c.dispersion->values;
    if (c.emission) {
      // A refused emission calculation therefore leaves two refusals, its own and this one, and
      // dispersion_inputs stays empty.
      if (!run.emission) {
        run.refusals.push_back({"dispersion", "Mno2", "no emission results to take Mno2 and Mso2 from"});
        return run;
      }
      in.Mno2 = run.emission->Mno2;
      in.Mso2 = run.emission->Mso2;
    }
    run.dispersion_inputs = in;
    DispersionOutcome outcome = calculate_dispersion(in);
    if (!outcome.results)
      run.refusals.push_back({"dispersion", std::string(outcome.problem.key), std::move(outcome.problem.reason)});
    else if (const auto key = non_finite_dispersion(*outcome.results))
      run.refusals.push_back({"dispersion", std::string(*key), non_finite_reason(*key)});
    else
      run.dispersion = std::move(*outcome.results);
  }
  return run;
}

}  // namespace km
