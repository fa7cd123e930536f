#include "emission/vybros.h"

#include "core/emission/emission_fields.h"
#include "core/text/cp866.h"
#include "emission/emission_form.h"
#include "emission/emission_screens.h"
#include "shell/form_engine.h"
#include "shell/impossible_calculation_window.h"

namespace km {

void run_emission_calculation(App& app) {
  // Until the first calculation of the run every field starts empty (unless
  // a case file filled the forms).
  if (app.state.emission_done == 0 && !app.state.forms_filled) reset_fields(app.state.emission_fields);
  int start_field = 0;
  for (;;) {
    draw_emission_screen(app);
    run_form(app, emission_form(), app.state.emission_fields, start_field);
    const EmissionInputs in = emission_inputs(app.state.emission_fields);
    const EmissionOutcome outcome = calculate_emission(in);
    if (outcome.results) return run_emission_screens(app, in, *outcome.results);
    // No result for these inputs: say why, then back to the field concerned
    // with every value kept.
    impossible_calculation_window(app, to_cp866(outcome.problem.reason));
    start_field = emission_field(outcome.problem.key)->number;
  }
}

}  // namespace km
