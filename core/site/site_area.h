// An area or a line source as МРР-2017 treats it: the point kernel averaged
// over the rectangle with the whole rate spread evenly, computed by
// splitting the rectangle into elementary point sources, finer for a
// receptor near it than for one far away.
#pragma once

#include <vector>

#include "core/site/site_inputs.h"

namespace km::site {

struct Term;

// The most elementary points along each side, and in all.
inline constexpr int kMostSplitAlong = 128;
inline constexpr int kMostSplitPoints = 4096;

struct AreaSplit {
  int along = 1, across = 1;
};

struct ElementaryPoint {
  double x = 0, y = 0;
};

// The rectangle's elementary points for a split, row by row along its
// centre line: each the centre of one of along × across equal cells.
std::vector<ElementaryPoint> elementary_points(const Source& source, AreaSplit split);

// The split for a receptor at (px, py). The rule: start from cells about a
// twentieth of the receptor's distance from the rectangle's centre (one cell
// far away), then double both counts while the finer split changes the
// term's value by more than `tolerance` of its largest value at any of the
// winds tried (17 directions: every 22.5° and the bearing to the centre,
// each at the source's uм within the site's speeds and at u*), up to
// kMostSplitAlong a side and kMostSplitPoints in all.
AreaSplit area_split(const Source& source, const Term& term, double px, double py, double u_lo, double u_hi,
                     Method method, double tolerance);

}  // namespace km::site
