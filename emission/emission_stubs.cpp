// Temporary definitions until the emission stages land (see platform/painter_stubs.cpp).
#include "emission/emission_calc.h"
#include "emission/emission_screens.h"

namespace km {
EmissionOutcome calculate_emission(const EmissionInputs&) { return {EmissionResults{}, {}}; }
void run_emission_screens(App&, const EmissionInputs&, const EmissionResults&) {}
}  // namespace km
