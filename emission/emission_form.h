// The emission input form: its screen, the four pages of 26 fields, and the
// hand-over of the accepted values to the calculation.
#pragma once

#include <array>

#include "core/emission/emission_fields.h"
#include "shell/app.h"
#include "shell/form_engine.h"

namespace km {

// The emission screen: work panel, title, input panel with its column
// headers, caption button, context-help box and the picture panel.
void draw_emission_screen(App& app);

// Fields 1-7, 21-27, 31-37, 41-45 on pages "СТР. 1/4" to "СТР. 4/4".
const FormLayout& emission_form();

// The working variables: each field's stored value, by the field table.
EmissionInputs emission_inputs(const std::array<StoredField, kEmissionFieldCount>& stored);

}  // namespace km
