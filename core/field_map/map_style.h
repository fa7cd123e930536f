// What the printed maps share however they are drawn (cairo, SVG text): the
// colour of an isoline by its level and the way a share of the ПДК is written.
#pragma once

#include <string>

namespace km {

struct MapColour {
  double r = 0, g = 0, b = 0;  // 0 .. 1
};

// The colour of `level` among levels from `lowest` to `highest`.
MapColour map_level_colour(double level, double lowest, double highest);

// "0.05", "1", "12.3", "<0.001": a share of the ПДК as the maps write it.
std::string map_share_text(double share);

// The 1 ПДК line is drawn heavier than the others.
bool is_limit_level(double level);

}  // namespace km
