#include "cases/case_run.h"

namespace km {

CaseRun run_case(const Case& c) {
  CaseRun run;
  if (c.emission) {
    run.emission_inputs = c.emission->values;
    EmissionOutcome outcome = calculate_emission(*run.emission_inputs);
    if (outcome.results)
      run.emission = std::move(*outcome.results);
    else
      run.refusals.push_back({"emission", std::string(outcome.problem.key), std::move(outcome.problem.reason)});
  }
  if (c.dispersion) {
    DispersionInputs in = c.dispersion->values;
    if (c.emission) {
      if (!run.emission) {
        run.refusals.push_back({"dispersion", "Mno2", "no emission results to take Mno2 and Mso2 from"});
        return run;
      }
      in.Mno2 = run.emission->Mno2;
      in.Mso2 = run.emission->Mso2;
    }
    run.dispersion_inputs = in;
    DispersionOutcome outcome = calculate_dispersion(in);
    if (outcome.results)
      run.dispersion = std::move(*outcome.results);
    else
      run.refusals.push_back({"dispersion", std::string(outcome.problem.key), std::move(outcome.problem.reason)});
  }
  return run;
}

}  // namespace km
