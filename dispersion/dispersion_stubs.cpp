// Temporary definitions until the dispersion stages land (see platform/painter_stubs.cpp).
#include "dispersion/dispersion_model.h"
#include "dispersion/dispersion_screens.h"
#include "dispersion/smog.h"

namespace km {
DispersionOutcome calculate_dispersion(const DispersionInputs&) { return {DispersionResults{}, {}}; }
void run_dispersion_screens(App&, const DispersionInputs&, const DispersionResults&) {}
void smog(App&) {}
}  // namespace km
