// What the emission results screen writes, decided apart from the drawing:
// the numbers as shown, the colour of a value against its limit, and every
// text of the right-hand panel with its place and colour.
#pragma once

#include <string>
#include <vector>

#include "core/emission/emission_calc.h"
#include "core/text/placed_text.h"

namespace km {

// Red (4) for a ground-level value strictly above its limit, black (3) otherwise.
int limit_colour(float value, float limit);

// A limit as the screen writes it: its shortest decimal text, a whole
// number with ".0" ("0.085", "0.5", "1.0").
std::string limit_text(float limit);

// The headers, both tables, the method note and the diagram note, in the
// order they are written.
std::vector<PlacedString> results_texts(const EmissionResults& res);

}  // namespace km
