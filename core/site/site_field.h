// The ground-level field of a whole site: the sources' contributions added
// up for a wind, the background of that wind, the worst wind at a point
// (directions over the whole circle, speeds from 0.5 m/s to u*), the grid,
// the control points and the zones. The grid's rows can be computed apart
// (on many threads by the caller): start_result, then compute_rows for
// every row range, then finish_result.
#pragma once

#include <cstddef>
#include <vector>

#include "core/result.h"
#include "core/site/site_inputs.h"
#include "core/site/site_model.h"
#include "core/site/site_result.h"

namespace km::site {

// One source's part of a layer: a substance it emits, or for a group the
// sum over the group's substances of one settling coefficient (weighted by
// 1/ПДК). An area's or a line's term is split into elementary points at each
// receptor (site_area.h).
struct Term {
  double x = 0, y = 0;
  double cm = 0;  // at the dangerous wind, in its member's unit
  double xm = 0, um = 0;
  double H = 0;  // the low-source rule's height
  double F = 1;
  std::size_t source = 0;
  std::size_t member = 0;  // index into LayerModel::members
};

// The background by the wind: `calm` up to 2 m/s, above it the sector's
// value (a constant background has all five alike).
struct WindBackground {
  double calm = 0, N = 0, E = 0, S = 0, W = 0;
  double at(double from, double speed) const;
};

// Up to this speed the calm background applies, m/s.
inline constexpr double kCalmSpeed = 2;

// The background with the site's own share taken out (the ОНД-86 rule):
// c′ф = cф·(1 − 0.4·c/cф) when c ≤ 2·cф, else 0.2·cф; c is the site's own
// concentration at that wind.
double background_without_site(double c, double cf);

// A share of a layer whose sources add up before their background: a
// substance, or all of a group's substances when none of them has the
// exclusion rule (then each apart). The layer's value is Σ scale·(c + cф).
struct Member {
  WindBackground background;  // in the member's unit
  bool excludes_site = false;
  double scale = 1;  // to the layer's unit (a group: 1/(ПДК·coefficient))
};

struct LayerModel {
  std::vector<Term> terms;  // in the order of their members
  std::vector<Member> members;
  double background = 0;  // in the layer's unit, the calm one
  double to_pdk = 1;      // c times this is c/ПДК
  double scale_sum = 0;   // Σ scale·cм over the terms: the scale of the layer's values
};

struct SiteModel {
  SiteInputs inputs;
  GridGeometry grid;
  std::vector<StackParameters> stacks;  // by source
  std::vector<LayerModel> layers;       // substances, then groups
  // How closely an area's split must agree with the next finer one (0.5 %).
  double area_tolerance = 0.005;
};

// The smallest wind speed the worst-case search takes, m/s.
inline constexpr double kLowestSpeed = 0.5;
// The most grid nodes a site may have.
inline constexpr std::size_t kMostGridNodes = 4'000'000;
// The worst case found is at most this share below the true one.
inline constexpr double kWorstTolerance = 0.0005;

// The grid's node count along one side: its edges and every step between.
int grid_nodes_along(double length, double step);

SiteModel make_site_model(const SiteInputs& inputs);

// The speeds a site is computed for: 0.5 m/s to u*.
double highest_speed(const SiteModel& model);

struct WindValue {
  double c = 0;          // the total, background included
  double c_sources = 0;  // the site's own sources alone
  double from = 0, speed = 0;
  std::size_t evaluations = 0;  // source·wind evaluations it took
  bool bounded = false;         // proven within kWorstTolerance of the largest (the worst wind's search)
};

// The layer's field at (x, y) for one wind, without the background.
double field_at(const SiteModel& model, const LayerModel& layer, double x, double y, double from, double speed);
// The same with the background of that wind.
WindValue total_at(const SiteModel& model, const LayerModel& layer, double x, double y, double from, double speed);
// The worst wind at (x, y): the largest total over the directions and the
// speeds, by a search from the bearings to the sources (checked against the
// fine scan below), then proven to within kWorstTolerance by branch and
// bound over ranges of directions and speeds (bound_over).
WindValue worst_at(const SiteModel& model, const LayerModel& layer, double x, double y);
// The same from no start: the branch and bound alone (bound_over).
WindValue worst_by_bound(const SiteModel& model, const LayerModel& layer, double x, double y);
// A bound on the total over the directions [from_a, from_b] (at most 45°
// apart, within one background sector) and the speeds [ua, ub] (not across
// 2 m/s when the background has sectors). A source whose part's bound is at
// most `least` (in the layer's unit) is not taken apart: its bound is added.
double bound_over(const SiteModel& model, const LayerModel& layer, double x, double y, double from_a, double from_b,
                  double ua, double ub, double least = 0);
// The same by scanning: every 1°, speeds every 0.1 m/s and each uм up to
// u*, then the best directions refined by 0.01°. Slow.
WindValue worst_by_scan(const SiteModel& model, const LayerModel& layer, double x, double y);
// The brute-force scan the search is checked against: the coarse scan's
// circle, its 12 highest local peaks refined over ±1° every 0.01°, then at the
// best direction speeds every 0.005 m/s and directions ±0.01° every 0.001°.
// Very slow.
WindValue worst_by_fine_scan(const SiteModel& model, const LayerModel& layer, double x, double y);
// The site's fixed wind, else the worst.
WindValue value_at(const SiteModel& model, const LayerModel& layer, double x, double y);

// Every source's part at (x, y) for one wind, by source, in its layer's unit.
std::vector<double> contributions_at(const SiteModel& model, const LayerModel& layer, double x, double y, double from,
                                     double speed);

SiteResult start_result(const SiteModel& model);
// Fills the nodes of rows [first_row, end_row) of every layer; returns the
// source·node·wind evaluations it took.
std::size_t compute_rows(const SiteModel& model, SiteResult& result, int first_row, int end_row);
// The control points, the grid maxima (refined between the nodes) and the zones.
void finish_result(const SiteModel& model, SiteResult& result);

// All three on this thread.
SiteResult compute_site(const SiteInputs& inputs);

}  // namespace km::site
