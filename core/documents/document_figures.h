// The drawings of the documents: the toxicity diagram and the concentration
// profiles, from the same values the tables give.
#pragma once

#include <string>
#include <vector>

#include "core/documents/figure.h"

namespace km {

// The colour of a substance's sector and legend box (its colour index as
// the screen's palette shows it).
FigureColour substance_colour(int colour_index);

// One substance of the toxicity diagram: its share (%) of the sum of Ci/ПДКi.
struct ToxicityShare {
  std::string name;
  double percent = 0;
  FigureColour colour;
};

// The shares above 1 % as sectors in the order given, with a legend of
// every substance and its share; `limits` names the limits the shares are of.
Figure toxicity_figure(const std::vector<ToxicityShare>& shares, const std::string& limits);

// A curve of a line chart: concentrations (mg/m³) over the chart's distances.
struct Curve {
  std::string name;  // the legend's text
  std::vector<double> c;
  FigureColour colour;
  bool dashed = false;
};

// Concentrations over the distances `at` (m), at most three curves with a
// legend under the chart; `axis` names the distance ("X" along, "Y" across).
Figure line_chart(std::string caption, const std::vector<double>& at, const std::vector<Curve>& curves,
                  const std::string& axis);

// The 1990 model's profile: at the dangerous and at the given wind speed.
Figure profile_figure(std::string caption, const std::vector<float>& at, const std::vector<double>& dangerous,
                      const std::vector<double>& given, const std::string& axis);

}  // namespace km
