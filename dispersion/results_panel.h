// The texts of the dispersion results panel: label rows with their colours
// and the values formatted to their significant digits.
#pragma once

#include <string>
#include <vector>

#include "core/dispersion/dispersion_model.h"
#include "core/text/number_text.h"
#include "platform/colours.h"

namespace km {

struct PanelRow {
  int y = 0;
  int label_colour = colours::kText;
  std::string label;  // CP866
  std::string value;  // empty when the row has none; drawn in colour 3 at x = 540
};

inline constexpr int kPanelLabelX = 310;
inline constexpr int kPanelValueX = 540;

// The eleven rows from "КООРДИНАТА МАКСИМАЛЬНОЙ СУММАРНОЙ" down to the dangerous wind speed.
std::vector<PanelRow> results_panel_rows(const DispersionResults& res);

}  // namespace km
