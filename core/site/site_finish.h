// The pieces of finish_result (site_field.h) apart, for a result whose
// rows, control points and zones' boundary samples were computed in slices
// (on other machines): each control point on its own, each boundary sample's
// worst values on their own, then what needs the whole grid (the grid
// maxima, refined between the nodes, and the zones' insides).
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "core/site/site_field.h"
#include "core/site/site_result.h"

namespace km::site {

// Control point `point` of the inputs: its worst values by layer and the
// largest contributions.
PointResult point_result(const SiteModel& model, const SiteResult& result, std::size_t point);

// The worst value of every layer at (x, y) (value_at), by layer.
std::vector<WindValue> values_at(const SiteModel& model, double x, double y);

// A zone's boundary samples, in order: evenly along it, at most a grid step
// apart, at least 36 (none for a zone without a polygon).
std::vector<std::array<double, 2>> zone_samples(const SiteModel& model, const Zone& zone);

// The zone's result from its samples' values (values[sample] as values_at
// gives them) and the whole grid's nodes inside it.
ZoneResult zone_result_from(const SiteModel& model, const SiteResult& result, const Zone& zone,
                            const std::vector<std::vector<WindValue>>& values);

// The grid maxima (grid_max, refined between the nodes) and the best nodes
// (grid_max_node) of the whole grid.
void find_grid_maxima(const SiteModel& model, SiteResult& result);

}  // namespace km::site
