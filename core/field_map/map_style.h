// What the printed maps share however they are drawn (cairo, SVG text): the
// map frame on the page and the site fitted into it, the colour of an
// isoline by its level and the way a share of the ПДК is written.
#pragma once

#include <string>

#include "core/field_map/field_map.h"

namespace km {

// The map frame on the A4 landscape page, in points from its top left.
struct PageBox {
  double left, top, right, bottom;
};
inline constexpr PageBox kMapFrame{52, 18, 612, 556};

// Site metres to page points.
struct MapView {
  double scale = 1, x_min = 0, y_max = 0;
  double px(double x) const { return kMapFrame.left + (x - x_min) * scale; }
  double py(double y) const { return kMapFrame.top + (y_max - y) * scale; }
};

// The site's extent (grid, sources, control points, boundary) with a margin,
// centred in the map frame at one scale for both axes.
MapView fit_map_view(const SiteMap& site);

struct MapColour {
  double r = 0, g = 0, b = 0;  // 0 .. 1
};

// The colour of `level` among levels from `lowest` to `highest`.
MapColour map_level_colour(double level, double lowest, double highest);

// "0.05", "1", "12.3", "<0.001": a share of the ПДК as the maps write it.
std::string map_share_text(double share);

// The scale bar's and the grid's length: 1, 2 or 5 times a power of ten,
// at most `limit` (1 when limit is not positive).
double nice_length(double limit);

// The 1 ПДК line is drawn heavier than the others.
bool is_limit_level(double level);

}  // namespace km
