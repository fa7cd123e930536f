// What the printed maps share however they are drawn (cairo, SVG text): the
// map frame on the page and the site in it at a standard scale, the colour
// of an isoline by its level and the way a share of the ПДК is written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/field_map/field_map.h"

namespace km {

// The map frame on the A4 landscape page, in points from its top left.
struct PageBox {
  double left, top, right, bottom;
};
inline constexpr PageBox kMapFrame{52, 18, 612, 556};

// Site metres to page points; `denominator` is the scale's (10000 for 1:10 000).
struct MapView {
  double scale = 1, x_min = 0, y_max = 0;
  double denominator = 1;
  double px(double x) const { return kMapFrame.left + (x - x_min) * scale; }
  double py(double y) const { return kMapFrame.top + (y_max - y) * scale; }
};

// The standard scales of the printed maps, largest first.
inline constexpr double kMapScales[] = {2000, 5000, 10000, 25000, 50000, 100000};

// The largest standard scale at which `width` × `height` metres fit the
// map frame; past 1:100 000 the next of 1:200 000, 1:500 000, 1:1 000 000, …
// A scale asked for (a positive denominator) is taken as it is.
double map_scale_denominator(double width, double height, std::optional<double> asked = std::nullopt);

// "М 1:10 000".
std::string map_scale_text(double denominator);

// The site's extent (grid, sources, control points, zones, boundary) with a
// margin, centred in the map frame at map_scale_denominator's scale.
MapView fit_map_view(const SiteMap& site);

struct MapColour {
  double r = 0, g = 0, b = 0;  // 0 .. 1
};

// The colour of the level of rank `rank` among `count` levels in rising
// order: light to dark along one sequential ramp, so that the levels stay
// apart in grey too; 1 ПДК is red whatever its rank.
MapColour map_level_colour(std::size_t rank, std::size_t count, double level);
inline constexpr MapColour kLimitColour{0.86, 0.0, 0.0};

// "0.05", "1", "12.3", "<0.001": a share of the ПДК as the maps write it.
std::string map_share_text(double share);

// The scale bar's and the grid's length: 1, 2 or 5 times a power of ten,
// at most `limit` (1 when limit is not positive).
double nice_length(double limit);

// The 1 ПДК line is drawn heavier than the others.
bool is_limit_level(double level);
inline constexpr double kLevelLineWidth = 0.9, kLimitLineWidth = 1.8;

}  // namespace km
