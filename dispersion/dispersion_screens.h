// What follows an accepted dispersion form: the results panel, the two
// charts, the key wait, the report "rasseiv.out" and the return to the
// calculation menu. Sets dispersion_done in the program state.
#pragma once

#include "core/dispersion/dispersion_model.h"
#include "shell/app.h"

namespace km {

void run_dispersion_screens(App& app, const DispersionInputs& in, const DispersionResults& res);

}  // namespace km
