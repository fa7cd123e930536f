// The drawings of the documents: the toxicity diagram and the two
// concentration profiles, from the same values the screens draw.
#pragma once

#include <string>
#include <vector>

#include "core/documents/figure.h"
#include "core/emission/emission_calc.h"

namespace km {

// The colour of a substance's sector and legend box (its colour index as
// the screen's palette shows it).
FigureColour substance_colour(int colour_index);

// The shares above 1 % as sectors in the substances' order, with a legend
// of every substance and its share.
Figure toxicity_figure(const GroundLevel& gl);

// Concentrations (mg/m³) at the dangerous and at the given wind speed over
// the distances `at` (m); `axis` names the distance ("X" along, "Y" across).
Figure profile_figure(std::string caption, const std::vector<float>& at, const std::vector<double>& dangerous,
                      const std::vector<double>& given, const std::string& axis);

}  // namespace km
