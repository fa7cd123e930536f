// The site's results: the grid's nodes, the control points, the grid
// maxima (refined between the nodes) and the zones.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/field_map/field_map.h"
#include "core/site/site_field.h"
#include "core/site/site_finish.h"

namespace km::site {
namespace {

// The cut applies after sorting, so the kept entries are the largest. The remainder is dropped, so
// the shown parts need not add up to the whole value.
constexpr std::size_t kContributionsShown = 5;
// The grid maximum between the nodes: from the best nodes (local maxima
// within this share of the best, at most this many), steps from half the
// grid's step, halved down to this fraction of it, until a halving gains
// less than this share.
constexpr double kNearBestShare = 0.02;
constexpr std::size_t kMostRefinedNodes = 3;
// With a grid step of 100 m the trial steps run 50, 25, 12.5 ... down to 100/256 ≈ 0.39 m, eight
// levels at most.
constexpr double kFinestRefineStep = 1.0 / 256;
constexpr double kRefineGain = 0.001;
// The gain test is held back until this many step sizes were tried, since a coarse step can gain
// nothing where a finer one still does.
constexpr int kFirstRefineLevels = 3;
// A zone's boundary: at least this many samples.
constexpr std::size_t kLeastZoneSamples = 36;

// Splits the value at (x, y) by source for one given wind. Sources that add nothing are left out,
// so the list may be shorter than the limit or empty; k stays the source's index in the model even
// after sorting.
std::vector<Contribution> largest_contributions(const SiteModel& model, const LayerModel& lm, double x, double y,
                                                double from, double speed) {
  std::vector<Contribution> out;
  const std::vector<double> by_source = contributions_at(model, lm, x, y, from, speed);
  for (std::size_t k = 0; k < by_source.size(); ++k)
    if (by_source[k] > 0) out.push_back(Contribution{k, by_source[k]});
  // A stable sort keeps equal contributions in source order, so the list and its cut come out the
  // same on each run.
  std::stable_sort(out.begin(), out.end(), [](const Contribution& a, const Contribution& b) { return a.c > b.c; });
  if (out.size() > kContributionsShown) out.resize(kContributionsShown);
  return out;
}

// Turns a value already found into a reported maximum without searching again: the contributions
// are taken at the very wind v holds, so the point, the value and the wind passed in must belong
// together. l picks the layer's model, and with it the factor to shares of the ПДК.
GridMaximum maximum_at(const SiteModel& model, std::size_t l, const std::string& code, double x, double y,
                       const WindValue& v) {
  const LayerModel& lm = model.layers[l];
  GridMaximum m;
  m.code = code;
  m.c = v.c;
  m.c_sources = v.c_sources;
  m.c_pdk = v.c * lm.to_pdk;
  m.x = x;
  m.y = y;
  m.wind_from = v.from;
  m.wind_speed = v.speed;
  m.contributions = largest_contributions(model, lm, x, y, v.from, v.speed);
  return m;
}

// Rebuilds a value from the arrays compute_rows filled. The wind was stored as float, so it comes
// back rounded to that precision; the evaluation count is not kept by node and is given as 0.
WindValue node_value(const Layer& layer, std::size_t at) {
  return WindValue{layer.c[at], layer.c_sources[at], layer.wind_from[at], layer.wind_speed[at], 0};
}

// From a node, steps in x and y (within the grid) towards larger values.
std::pair<std::array<double, 2>, WindValue> refine_between_nodes(const SiteModel& model, const LayerModel& lm, double x,
                                                                 double y, WindValue best) {
  const GridGeometry& g = model.grid;
  const double x_hi = g.x(g.nx - 1), y_hi = g.y(g.ny - 1);
  int level = 0;
  for (double h = g.step / 2; h >= g.step * kFinestRefineStep; h /= 2, ++level) {
    const double before = best.c;
    // Repeats at the same step until a whole pass brings no move. Each move must strictly raise
    // best.c, so the search cannot swing back and forth between equal points.
    for (bool moved = true; moved;) {
      moved = false;
      // The four points are fixed when the pass begins. After a move the remaining ones still lie
      // around the old centre, and the next pass takes the new one.
      const double tries[4][2] = {{x + h, y}, {x - h, y}, {x, y + h}, {x, y - h}};
      for (const auto& t : tries) {
        // Clamping keeps the search on the grid's rectangle. At an edge an outward step may land
        // back on the current point, which the next line skips to save a costly evaluation.
        const double tx = std::clamp(t[0], g.x0, x_hi), ty = std::clamp(t[1], g.y0, y_hi);
        if (tx == x && ty == y) continue;
        const WindValue v = value_at(model, lm, tx, ty);
        if (v.c > best.c) {
          best = v;
          x = tx;
          y = ty;
          moved = true;
        }
      }
    }
    // Stops from the third level on when the halving added no more than 0.1 %: going from 2.000 to
    // 2.001 ends the search, to 2.010 lets it go on.
    if (level + 1 >= kFirstRefineLevels && best.c - before <= kRefineGain * std::fabs(best.c)) break;
  }
  return {{x, y}, best};
}

// The cross product is the distance from the line times the edge's length, so the tolerance grows
// with the edge: for 100 m it is 1e-5, or 1e-7 m off the line. The box test then rejects points on
// the line but beyond the ends.
bool on_segment(double px, double py, const std::array<double, 2>& a, const std::array<double, 2>& b) {
  const double cross = (b[0] - a[0]) * (py - a[1]) - (b[1] - a[1]) * (px - a[0]);
  const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
  if (std::fabs(cross) > 1e-9 * std::max(1.0, length * length)) return false;
  return std::min(a[0], b[0]) - 1e-9 <= px && px <= std::max(a[0], b[0]) + 1e-9 && std::min(a[1], b[1]) - 1e-9 <= py &&
         py <= std::max(a[1], b[1]) + 1e-9;
}

// Inside the polygon (even-odd) or on its boundary.
bool inside_or_on(const std::vector<std::array<double, 2>>& polygon, double px, double py) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const auto& a = polygon[i];
    const auto& b = polygon[j];
    if (on_segment(px, py, a, b)) return true;
    // An edge counts only if exactly one end lies above py. A ray through a corner is thus not
    // counted twice by the edges passing through it, and a horizontal edge is skipped before the
    // division by its zero height.
    if ((a[1] > py) != (b[1] > py) && px < (b[0] - a[0]) * (py - a[1]) / (b[1] - a[1]) + a[0]) inside = !inside;
  }
  return inside;
}

// Points along the closed boundary, at most `spacing` apart and at least
// kLeastZoneSamples of them: each edge from its first corner on, in equal
// steps, so that every corner (where a boundary's worst often lies, nearest
// a source) is a sample.
std::vector<std::array<double, 2>> boundary_samples(const std::vector<std::array<double, 2>>& polygon, double spacing) {
  std::vector<double> lengths;
  double perimeter = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const auto& a = polygon[i];
    const auto& b = polygon[(i + 1) % polygon.size()];
    lengths.push_back(std::hypot(b[0] - a[0], b[1] - a[1]));
    perimeter += lengths.back();
  }
  // Corners that all coincide leave no length to divide, so the single point stands for the
  // boundary.
  if (!(perimeter > 0)) return {polygon.front()};
  // For a square of 100 m sides the perimeter allows at most 400/36 ≈ 11.1 m. A grid step of 50 m
  // then gives 9 steps an edge, 36 samples; a step of 10 m gives 10 an edge, 40 samples.
  const double step = std::min(spacing > 0 ? spacing : perimeter, perimeter / static_cast<double>(kLeastZoneSamples));
  // An edge of exactly k steps takes k samples, whatever the last bit of its quotient.
  constexpr double kWholeSteps = 1e-9;
  std::vector<std::array<double, 2>> out;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    // A repeated corner makes an edge of no length; skipping it avoids sampling that corner twice.
    if (!(lengths[i] > 0)) continue;
    const auto& a = polygon[i];
    const auto& b = polygon[(i + 1) % polygon.size()];
    const auto n = static_cast<std::size_t>(std::max(1.0, std::ceil(lengths[i] / step - kWholeSteps)));
    // The end corner (t = 1) is left out because the next edge starts with it.
    for (std::size_t k = 0; k < n; ++k) {
      const double t = static_cast<double>(k) / static_cast<double>(n);
      out.push_back({a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t});
    }
  }
  return out;
}

}  // namespace

// Depends on the polygon and the grid step alone, so a machine that computes the values and the
// one that gathers them get the same points in the same order.
std::vector<std::array<double, 2>> zone_samples(const SiteModel& model, const Zone& zone) {
  return zone.polygon.empty() ? std::vector<std::array<double, 2>>{} : boundary_samples(zone.polygon, model.grid.step);
}

// Needs one row in values for each point of zone_samples, in that order, each with an entry for
// each layer of the model. The layers' node values must be complete for the whole grid, since the
// inside is searched there.
ZoneResult zone_result_from(const SiteModel& model, const SiteResult& result, const Zone& zone,
                            const std::vector<std::vector<WindValue>>& values) {
  ZoneResult z;
  z.name = zone.name;
  z.kind = zone.kind;
  z.polygon = zone.polygon;
  const GridGeometry& g = model.grid;
  const std::vector<std::array<double, 2>> samples = zone_samples(model, zone);
  for (std::size_t l = 0; l < model.layers.size(); ++l) {
    const Layer& layer = result.layers[l];
    ZoneLayer zl;
    zl.code = layer.code;
    zl.boundary_samples = samples.size();
    // Starting below zero lets a first sample of value 0 still set the place and the wind.
    WindValue best{-1, 0, 0, 0, 0};
    std::array<double, 2> at{0, 0};
    for (std::size_t k = 0; k < samples.size(); ++k) {
      const WindValue& v = values[k][l];
      if (v.c > best.c) {
        best = v;
        at = samples[k];
      }
    }
    if (best.c < 0) best.c = 0;
    zl.boundary_max = maximum_at(model, l, layer.code, at[0], at[1], best);
    // The inside search starts from the boundary's worst, so inside_max is at least boundary_max
    // and has a value even when the zone is smaller than a grid cell and holds no node.
    WindValue inside = best;
    std::array<double, 2> inside_at = at;
    // Fewer than three corners enclose no area, so inside_nodes stays 0.
    if (zone.polygon.size() >= 3) {
      for (int j = 0; j < g.ny; ++j)
        for (int i = 0; i < g.nx; ++i) {
          if (!inside_or_on(zone.polygon, g.x(i), g.y(j))) continue;
          ++zl.inside_nodes;
          const std::size_t k = g.index(i, j);
          if (layer.c[k] > inside.c) {
            inside = node_value(layer, k);
            inside_at = {g.x(i), g.y(j)};
          }
        }
    }
    zl.inside_max = maximum_at(model, l, layer.code, inside_at[0], inside_at[1], inside);
    z.layers.push_back(std::move(zl));
  }
  return z;
}

// The order is that of model.layers, which zone_result_from relies on when it reads
// values[sample][layer].
std::vector<WindValue> values_at(const SiteModel& model, double x, double y) {
  std::vector<WindValue> out;
  for (const LayerModel& lm : model.layers) out.push_back(value_at(model, lm, x, y));
  return out;
}

// Lays out everything known before the grid is computed. The layers are the substances and then
// the groups, matching model.layers, because later steps use one index for both. The node arrays
// get their full size here, so compute_rows can write any rows by index.
SiteResult start_result(const SiteModel& model) {
  const SiteInputs& in = model.inputs;
  SiteResult r;
  r.name = in.name;
  r.method = in.method;
  r.fixed_wind = in.wind.has_value();
  r.grid = model.grid;
  r.u_max = highest_speed(model);
  const std::size_t nodes = model.grid.nodes();
  const auto sized = [&](Layer& layer) {
    layer.c.assign(nodes, 0.0);
    layer.c_sources.assign(nodes, 0.0);
    layer.c_pdk.assign(nodes, 0.0);
    layer.wind_from.assign(nodes, 0.0f);
    layer.wind_speed.assign(nodes, 0.0f);
  };
  for (std::size_t k = 0; k < in.substances.size(); ++k) {
    const Substance& s = in.substances[k];
    Layer layer;
    layer.code = s.code;
    layer.name = s.name;
    layer.pdk = s.pdk;
    layer.background = model.layers[k].background;
    layer.background_by_sector = s.background_sectors.has_value();
    layer.background_includes_site = s.background_includes_site;
    sized(layer);
    r.layers.push_back(std::move(layer));
  }
  for (std::size_t g = 0; g < in.groups.size(); ++g) {
    const Group& group = in.groups[g];
    Layer layer;
    layer.code = group.code;
    // The name joins the members' codes, as "0301 + 0330". Either background flag is set for the
    // group as soon as one member has it.
    for (const std::string& code : group.substances) {
      layer.name += (layer.name.empty() ? "" : " + ") + code;
      for (const Substance& s : in.substances)
        if (s.code == code) {
          layer.background_by_sector = layer.background_by_sector || s.background_sectors.has_value();
          layer.background_includes_site = layer.background_includes_site || s.background_includes_site;
        }
    }
    layer.group = true;
    // A group's value is a sum of shares, so its limit is 1.
    layer.pdk = 1;
    layer.coefficient = group.coefficient > 0 ? group.coefficient : 1;
    layer.background = model.layers[in.substances.size() + g].background;
    sized(layer);
    r.layers.push_back(std::move(layer));
  }
  for (std::size_t k = 0; k < in.sources.size(); ++k) {
    const Source& s = in.sources[k];
    const StackParameters& stack = model.stacks[k];
    SourceResult sr;
    sr.name = s.name;
    sr.kind = s.kind;
    // A rectangle is placed at the middle of its centre line: from (0, 0) to (100, 40) gives (50,
    // 20).
    const bool area = s.kind != SourceKind::Point;
    sr.x = area ? (s.x1 + s.x2) / 2 : s.x;
    sr.y = area ? (s.y1 + s.y2) / 2 : s.y;
    sr.x1 = s.x1;
    sr.y1 = s.y1;
    sr.x2 = s.x2;
    sr.y2 = s.y2;
    sr.width = s.width;
    sr.hot = stack.hot;
    sr.H = stack.H;
    sr.eta = s.eta.value_or(in.eta);
    sr.um_above_u_max = stack.um > r.u_max;
    for (const Substance& sub : in.substances) {
      // A source may list the same code several times; the rates are added before cm_value sees
      // them. A substance with no positive total gets no entry.
      double M = 0;
      for (const Emission& e : s.emissions)
        if (e.code == sub.code) M += e.rate;
      if (!(M > 0)) continue;
      sr.substances.push_back(
          SourceSubstance{sub.code, M, cm_value(stack, in.A, sr.eta, M, sub.F), xm_value(stack, sub.F), stack.um});
    }
    r.sources.push_back(std::move(sr));
  }
  r.levels = in.levels;  // the inputs hold the default levels unless the file gives some
  r.crs = in.crs;
  r.origin = in.origin;
  r.boundary = in.boundary;
  return r;
}

// Fills rows first_row up to, but not including, end_row. A node's values depend on the model
// alone and land at its own index, so separate ranges can be computed in any order or apart.
// Returns the sum of the evaluations spent, for these rows only.
std::size_t compute_rows(const SiteModel& model, SiteResult& result, int first_row, int end_row) {
  std::size_t evaluations = 0;
  const GridGeometry& g = model.grid;
  for (int j = first_row; j < end_row; ++j)
    for (int i = 0; i < g.nx; ++i)
      for (std::size_t l = 0; l < model.layers.size(); ++l) {
        const LayerModel& lm = model.layers[l];
        const WindValue v = value_at(model, lm, g.x(i), g.y(j));
        evaluations += v.evaluations;
        Layer& layer = result.layers[l];
        const std::size_t at = g.index(i, j);
        layer.c[at] = v.c;
        layer.c_sources[at] = v.c_sources;
        layer.c_pdk[at] = v.c * lm.to_pdk;
        layer.wind_from[at] = static_cast<float>(v.from);
        layer.wind_speed[at] = static_cast<float>(v.speed);
      }
  return evaluations;
}

// Evaluates the point itself rather than interpolating between nodes. From result it reads just
// the layers' codes, so it can run before any row is computed.
PointResult point_result(const SiteModel& model, const SiteResult& result, std::size_t point) {
  const Point& p = model.inputs.points[point];
  PointResult pr;
  pr.name = p.name;
  pr.x = p.x;
  pr.y = p.y;
  for (std::size_t l = 0; l < model.layers.size(); ++l) {
    const LayerModel& lm = model.layers[l];
    const WindValue v = value_at(model, lm, p.x, p.y);
    PointValue pv;
    pv.code = result.layers[l].code;
    pv.c = v.c;
    pv.c_sources = v.c_sources;
    pv.c_pdk = v.c * lm.to_pdk;
    pv.wind_from = v.from;
    pv.wind_speed = v.speed;
    pv.contributions = largest_contributions(model, lm, p.x, p.y, v.from, v.speed);
    pr.values.push_back(std::move(pv));
  }
  return pr;
}

// Run it once all rows are filled, as the maxima and the zones read the node values. The lists are
// cleared first, so a second call replaces the results instead of adding to them.
void finish_result(const SiteModel& model, SiteResult& result) {
  result.points.clear();
  for (std::size_t k = 0; k < model.inputs.points.size(); ++k) result.points.push_back(point_result(model, result, k));
  find_grid_maxima(model, result);
  result.zones.clear();
  for (const Zone& z : model.inputs.zones) {
    std::vector<std::vector<WindValue>> values;
    for (const auto& p : zone_samples(model, z)) values.push_back(values_at(model, p[0], p[1]));
    result.zones.push_back(zone_result_from(model, result, z, values));
  }
}

void find_grid_maxima(const SiteModel& model, SiteResult& result) {
  result.grid_max.clear();
  result.grid_max_node.clear();
  const GridGeometry& g = result.grid;
  for (std::size_t l = 0; l < result.layers.size(); ++l) {
    const Layer& layer = result.layers[l];
    const auto top = std::max_element(layer.c.begin(), layer.c.end());
    // A grid without nodes still gets an entry in both lists, keeping them in step with the
    // layers.
    if (top == layer.c.end()) {
      GridMaximum empty;
      empty.code = layer.code;
      result.grid_max.push_back(empty);
      result.grid_max_node.push_back(empty);
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(top - layer.c.begin());
    const auto node_x = [&](std::size_t k) { return g.x(static_cast<int>(k % g.nx)); };
    const auto node_y = [&](std::size_t k) { return g.y(static_cast<int>(k / g.nx)); };
    // The best node is reported unrefined beside the refined maximum; among equal nodes it is the
    // first in row order.
    result.grid_max_node.push_back(maximum_at(model, l, layer.code, node_x(at), node_y(at), node_value(layer, at)));
    // The local maxima near the best, largest first.
    std::vector<std::size_t> starts;
    for (int j = 0; j < g.ny; ++j)
      for (int i = 0; i < g.nx; ++i) {
        const std::size_t k = g.index(i, j);
        // With a best node of 10, nodes below 9.8 are passed over. A slightly lower peak may hide
        // the true maximum between its nodes, so the best alone is not enough.
        if (layer.c[k] < (1 - kNearBestShare) * layer.c[at]) continue;
        bool peak = true;
        for (int dj = -1; dj <= 1 && peak; ++dj)
          for (int di = -1; di <= 1 && peak; ++di) {
            const int ni = i + di, nj = j + dj;
            // Only a strictly larger neighbour disqualifies a node, so nodes of a flat top all
            // count as peaks; the limit below keeps that from costing many searches.
            if ((di || dj) && ni >= 0 && nj >= 0 && ni < g.nx && nj < g.ny && layer.c[g.index(ni, nj)] > layer.c[k])
              peak = false;
          }
        if (peak) starts.push_back(k);
      }
    std::stable_sort(starts.begin(), starts.end(),
                     [&](std::size_t a, std::size_t b) { return layer.c[a] > layer.c[b]; });
    if (starts.size() > kMostRefinedNodes) starts.resize(kMostRefinedNodes);
    // Beginning with the best node ensures that the refined maximum is not below it.
    WindValue best = node_value(layer, at);
    std::array<double, 2> best_at{node_x(at), node_y(at)};
    for (std::size_t k : starts) {
      const auto [xy, v] = refine_between_nodes(model, model.layers[l], node_x(k), node_y(k), node_value(layer, k));
      if (v.c > best.c) {
        best = v;
        best_at = xy;
      }
    }
    result.grid_max.push_back(maximum_at(model, l, layer.code, best_at[0], best_at[1], best));
  }
}

// The whole computation on one machine: each step needs what the one before it filled in.
SiteResult compute_site(const SiteInputs& inputs) {
  const SiteModel model = make_site_model(inputs);
  SiteResult result = start_result(model);
  compute_rows(model, result, 0, model.grid.ny);
  finish_result(model, result);
  return result;
}

}  // namespace km::site
