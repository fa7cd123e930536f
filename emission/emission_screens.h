// What follows an accepted emission form: the diagnostic line of the VTI
// method, the results screen with the pie, the report "vybros.out" and the
// return to the calculation menu. Sets Mno2, Mso2 and emission_done in the program state.
#pragma once

#include "core/emission/emission_calc.h"
#include "shell/app.h"

namespace km {

void run_emission_screens(App& app, const EmissionInputs& in, const EmissionResults& res);

}  // namespace km
