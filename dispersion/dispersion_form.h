// The dispersion input form: its screen, the two emission-rate fields (only
// while no emission result exists), the two pages of 13 fields, and the
// hand-over of the accepted values to the model.
#pragma once

#include <array>

#include "core/dispersion/dispersion_fields.h"
#include "shell/app.h"
#include "shell/form_engine.h"

namespace km {

// Work panel, title, input panel, caption button, help box, picture panel.
void draw_dispersion_screen(App& app);

// The emission rates zz1 and zz2: no page caption, no flags, no value column.
const FormLayout& dispersion_rates_form();

// Fields 1-7 ("СТР. 1/2") and 21-26 ("СТР. 2/2").
const FormLayout& dispersion_form();

// The working variables: each page field's stored value; the emission
// rates from the program state (Mno2, Mso2).
DispersionInputs dispersion_inputs(const ProgramState& state);

}  // namespace km
