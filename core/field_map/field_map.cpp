/*
 * Derives what a map draws from a layer's node values: source outlines, a copy without the
 * background, the maximum, the range of shares and the isoline levels. layer_isolines ends the
 * main path: map_levels takes the configured levels, share_range shows whether one of them falls
 * inside the field, automatic_levels replaces them if none does, and the tracer gets the outcome.
 * Nodes lie row by row, so index k is column k % nx and row k / nx. The functions change none of
 * their arguments.
 */
#include "core/field_map/field_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace km {

std::vector<double> MapLayer::c_pdk() const {
  std::vector<double> shares(nodes.size());
  for (std::size_t k = 0; k < nodes.size(); ++k) shares[k] = nodes[k].c_pdk;
  return shares;
}

std::string MapLayer::file_code() const { return sources_only ? code + "-sources" : code; }

std::vector<PlanePoint> source_corners(const MapSource& s) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, length = std::hypot(dx, dy), half = s.width / 2;
  // A rectangle without a length is a square of its width, sides along the axes.
  const double ux = length > 0 ? dx / length : 1, uy = length > 0 ? dy / length : 0;
  const double ax = length > 0 ? s.x1 : s.x - half, ay = length > 0 ? s.y1 : s.y;
  const double bx = length > 0 ? s.x2 : s.x + half, by = length > 0 ? s.y2 : s.y;
  // The unit direction turned by 90 degrees and scaled to half the width. A source from (0, 0) to
  // (10, 0) with width 4 has n = (0, 2) and corners (0, 2), (10, 2), (10, -2), (0, -2).
  const double nx = -uy * half, ny = ux * half;
  return {{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}};
}

std::optional<MapLayer> sources_only_layer(const MapLayer& layer) {
  // The size test also keeps the index into own_c_pdk in range in the node loop below.
  if (layer.sources_only || !layer.background.present() || layer.own_c_pdk.size() != layer.nodes.size())
    return std::nullopt;
  MapLayer own = layer;
  own.sources_only = true;
  // Without a known limit the shares stay usable, while NAN carries through the products and marks
  // the concentrations as unknown.
  const double pdk = layer.pdk > 0 ? layer.pdk : NAN;
  for (std::size_t k = 0; k < own.nodes.size(); ++k) {
    own.nodes[k].c_pdk = layer.own_c_pdk[k];
    own.nodes[k].c = layer.group ? NAN : layer.own_c_pdk[k] * pdk;
  }
  for (std::size_t k = 0; k < own.points.size(); ++k) {
    own.points[k].c_pdk = k < layer.own_points_c_pdk.size() ? layer.own_points_c_pdk[k] : NAN;
    own.points[k].c = layer.group ? NAN : own.points[k].c_pdk * pdk;
  }
  // The copied own shares have become the main values, and the copied maximum belongs to the field
  // with the background; grid_maximum would return it if it stayed.
  own.own_c_pdk.clear();
  own.own_points_c_pdk.clear();
  own.between_nodes.reset();
  return own;
}

long grid_maximum_node(const MapLayer& layer) {
  long best = -1;
  for (std::size_t k = 0; k < layer.nodes.size(); ++k) {
    const double v = layer.nodes[k].c_pdk;
    // best < 0 is tested first, so nodes[-1] is never read; the strict > keeps the first of equal
    // nodes.
    if (std::isfinite(v) && (best < 0 || v > layer.nodes[best].c_pdk)) best = static_cast<long>(k);
  }
  return best;
}

std::optional<MapMaximum> grid_maximum(const SiteMap& site, const MapLayer& layer) {
  if (layer.between_nodes) return layer.between_nodes;
  const long top = grid_maximum_node(layer);
  if (top < 0) return std::nullopt;
  const WorstValue& v = layer.nodes[static_cast<std::size_t>(top)];
  // With nx = 5, node 13 is column 3, row 2.
  return MapMaximum{site.grid.x(static_cast<int>(top % site.grid.nx)),
                    site.grid.y(static_cast<int>(top / site.grid.nx)), v.c_pdk, v.c};
}

std::optional<ShareRange> share_range(const MapLayer& layer) {
  std::optional<ShareRange> range;
  for (const WorstValue& v : layer.nodes) {
    if (!std::isfinite(v.c_pdk)) continue;
    if (!range) range = ShareRange{v.c_pdk, v.c_pdk};
    range->low = std::min(range->low, v.c_pdk);
    range->high = std::max(range->high, v.c_pdk);
  }
  return range;
}

namespace {

// A multiple of a 1-2-5 step as its shortest decimal (0.3, not 0.30000000000000004).
double clean(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", v);
  return std::strtod(text, nullptr);
}

// The 1-2-5 step at most `limit`.
double step_below(double limit) {
  // For a limit of 0.07 the power is 0.01, and 5 * 0.01 is the first product that fits, so the
  // step is 0.05.
  const double power = std::pow(10.0, std::floor(std::log10(limit)));
  for (double m : {5.0, 2.0, 1.0})
    if (m * power <= limit) return m * power;
  return power;
}

}  // namespace

std::vector<double> automatic_levels(double low, double high) {
  std::vector<double> levels;
  if (!std::isfinite(low) || !std::isfinite(high) || !(high > low) || !(high > 0)) return levels;
  // The series from the highest value below `high` down, while above `low`.
  const int top = static_cast<int>(std::floor(std::log10(high)));
  // Range 0.03 to 3: 5 is too high, then 2, 1, 0.5, 0.2, 0.1 and 0.05 are taken, and 0.02 ends the
  // search.
  for (int power = top; levels.size() < kMostAutomaticLevels && power > top - 40; --power) {
    bool below = false;
    for (double m : {5.0, 2.0, 1.0}) {
      const double v = clean(m * std::pow(10.0, power));
      if (v <= low) {
        below = true;
        break;
      }
      if (v < high && levels.size() < kMostAutomaticLevels) levels.push_back(v);
    }
    if (below) break;
  }
  if (levels.size() < 2) {
    // A narrow range (a background with a small addition): multiples of a step.
    levels.clear();
    // A quarter of the range as the limit puts at least three multiples inside it. Range 0.92 to
    // 0.98: the limit 0.015 gives step 0.01 and the levels 0.93 to 0.97.
    const double step = step_below((high - low) / 4);
    for (double k = std::floor(high / step); levels.size() < kMostAutomaticLevels; --k) {
      const double v = clean(k * step);
      if (v <= low) break;
      if (v < high) levels.push_back(v);
    }
  }
  // 1 ПДК whenever the field reaches it.
  if (high >= 1 && low < 1 && std::find(levels.begin(), levels.end(), 1.0) == levels.end()) levels.push_back(1);
  std::sort(levels.begin(), levels.end());
  return levels;
}

MapLevels map_levels(const SiteMap& site, const MapLayer& layer) {
  MapLevels out{layer.levels.empty() ? site.levels : layer.levels, false};
  const std::optional<ShareRange> range = share_range(layer);
  if (!range) return out;
  // Strict on both sides: a level equal to the lowest or highest share does not count as inside.
  const bool inside = std::any_of(out.levels.begin(), out.levels.end(),
                                  [&](double level) { return level > range->low && level < range->high; });
  if (inside) return out;
  std::vector<double> chosen = automatic_levels(range->low, range->high);
  // A flat field, or one without positive shares, keeps the configured levels and is not marked
  // automatic.
  if (chosen.empty()) return out;
  return {std::move(chosen), true};
}

std::vector<Isoline> layer_isolines(const SiteMap& site, const MapLayer& layer) {
  return trace_isolines(site.grid, layer.c_pdk(), map_levels(site, layer).levels);
}

}  // namespace km
