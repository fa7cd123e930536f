// The two concentration profiles of a dispersion case as CSV: one header
// line "x,Cx,Cxu,y,Cy,Cyu" (m and mg/m³), then one row per point.
#pragma once

#include <string>

#include "core/dispersion/dispersion_model.h"

namespace km {

std::string profiles_csv(const DispersionResults& res);

}  // namespace km
