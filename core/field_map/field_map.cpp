/*
 * Reads the shares of one layer for the drawing and writing code: its maximum, its range and its
 * isolines. Nodes without a finite share are skipped by the first two.
 */
#include "core/field_map/field_map.h"

#include <algorithm>
#include <cmath>

namespace km {

std::vector<double> MapLayer::c_pdk() const {
  std::vector<double> shares(nodes.size());
  for (std::size_t k = 0; k < nodes.size(); ++k) shares[k] = nodes[k].c_pdk;
  return shares;
}

long grid_maximum_node(const MapLayer& layer) {
  long best = -1;
  for (std::size_t k = 0; k < layer.nodes.size(); ++k) {
    const double v = layer.nodes[k].c_pdk;
    // Testing best < 0 first keeps index -1 from being read.
    if (std::isfinite(v) && (best < 0 || v > layer.nodes[best].c_pdk)) best = static_cast<long>(k);
  }
  return best;
}

std::optional<ShareRange> share_range(const MapLayer& layer) {
  std::optional<ShareRange> range;
  for (const WorstValue& v : layer.nodes) {
    if (!std::isfinite(v.c_pdk)) continue;
    // The first finite share sets both ends, so the struct's zeros never enter the range.
    if (!range) range = ShareRange{v.c_pdk, v.c_pdk};
    range->low = std::min(range->low, v.c_pdk);
    range->high = std::max(range->high, v.c_pdk);
  }
  return range;
}

std::vector<Isoline> layer_isolines(const SiteMap& site, const MapLayer& layer) {
  return trace_isolines(site.grid, layer.c_pdk(), site.levels);
}

}  // namespace km
