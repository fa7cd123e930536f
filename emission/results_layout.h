// What the emission results screen writes, decided apart from the drawing:
// the numbers as shown, the colour of a value against its limit, and every
// text of the right-hand panel with its place and colour.
#pragma once

#include <string>
#include <vector>

#include "core/emission/emission_calc.h"

namespace km {

// A CP866 text with the top-left point where it goes and its colour.
struct ScreenText {
  std::string text;
  int x = 0, y = 0;
  int colour = 3;
  friend bool operator==(const ScreenText&, const ScreenText&) = default;
};

// Red (4) for a ground-level value strictly above its limit, black (3) otherwise.
int limit_colour(float value, float limit);

// The headers, both tables, the method note and the diagram note, in the
// order they are written.
std::vector<ScreenText> results_texts(const EmissionResults& res);

}  // namespace km
