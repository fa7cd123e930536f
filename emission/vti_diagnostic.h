// The VTI method's diagnostic line: the two terms of Kno2, written to
// standard output, which in graphics mode shows as text over the screen.
#pragma once

#include <string>

#include "core/emission/emission_calc.h"
#include "shell/app.h"

namespace km {

// "\n Kno2t =%f Kno2b=%f" with the two terms.
std::string vti_diagnostic_line(const VtiCoefficients& c);

// Writes the line to standard output and over the screen (text row 1,
// 8x8 font, light grey 7 on black cells), then waits for one key.
void show_vti_diagnostic(App& app, const VtiCoefficients& c);

}  // namespace km
