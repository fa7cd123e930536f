#include "dispersion/smog.h"

#include "core/text/cp866.h"
#include "dispersion/dispersion_form.h"
#include "dispersion/dispersion_screens.h"
#include "shell/form_engine.h"
#include "shell/impossible_calculation_window.h"

namespace km {

void run_dispersion_calculation(App& app) {
  ProgramState& st = app.state;
  // Until the first dispersion calculation of the run every field starts
  // empty (unless a case file filled the forms).
  if (st.dispersion_done == 0 && !st.forms_filled) {
    reset_fields(st.dispersion_rates);
    reset_fields(st.dispersion_fields);
  }
  int start_field = 0;
  for (;;) {
    draw_dispersion_screen(app);
    const int page_start = dispersion_form().index_of(start_field) ? start_field : 0;
    // Without emission results the two rates are typed in first.
    if (st.emission_done != 1 && page_start == 0) {
      run_form(app, dispersion_rates_form(), st.dispersion_rates, start_field);
      st.Mno2 = st.dispersion_rates[0].value;
      st.Mso2 = st.dispersion_rates[1].value;
    }
    run_form(app, dispersion_form(), st.dispersion_fields, page_start);
    const DispersionInputs in = dispersion_inputs(st);
    const DispersionOutcome outcome = calculate_dispersion(in);
    if (outcome.results) return run_dispersion_screens(app, in, *outcome.results);
    // No result for these inputs: say why, then back to the field concerned
    // with every value kept.
    impossible_calculation_window(app, to_cp866(outcome.problem.reason));
    // A problem with the emission rates starts the form from the beginning.
    const DispersionField* field = dispersion_field(outcome.problem.key);
    start_field = field->page == 0 ? 0 : field->number;
  }
}

}  // namespace km
