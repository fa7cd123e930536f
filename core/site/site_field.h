// The ground-level field of a whole site: the sources' contributions added
// up for a wind, the worst wind at a point (direction over the whole circle,
// speed from 0.5 m/s to u* and each source's own uм), the grid and the
// control points. The grid's rows can be computed apart (on many threads by
// the caller): start_result, then compute_rows for every row range, then
// finish_result.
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
// 1/ПДК).
struct Term {
  double x = 0, y = 0;
  double cm = 0;  // at the dangerous wind, in the layer's unit
  double xm = 0, um = 0;
  double H = 0;  // the low-source rule's height
  double F = 1;
  std::size_t source = 0;
};

struct LayerModel {
  std::vector<Term> terms;
  double background = 0;  // in the layer's unit
  double to_pdk = 1;      // c times this is c/ПДК
};

struct SiteModel {
  SiteInputs inputs;
  GridGeometry grid;
  std::vector<StackParameters> stacks;  // by source
  std::vector<LayerModel> layers;       // substances, then groups
};

// The smallest wind speed the worst-case search takes, m/s.
inline constexpr double kLowestSpeed = 0.5;
// The most grid nodes a site may have.
inline constexpr std::size_t kMostGridNodes = 4'000'000;

// The grid's node count along one side: its edges and every step between.
int grid_nodes_along(double length, double step);

SiteModel make_site_model(const SiteInputs& inputs);

struct WindValue {
  double c = 0;  // without the background
  double from = 0, speed = 0;
  std::size_t evaluations = 0;  // source·wind evaluations it took
};

// The layer's field at (x, y) for one wind, without the background.
double field_at(const SiteModel& model, const LayerModel& layer, double x, double y, double from, double speed);
// The worst wind at (x, y): the search (bearings to the sources, then refined).
WindValue worst_at(const SiteModel& model, const LayerModel& layer, double x, double y);
// The same by scanning: every 1°, speeds every 0.1 m/s and each uм, then
// the best directions refined by 0.01°. Slow; the search is checked against it.
WindValue worst_by_scan(const SiteModel& model, const LayerModel& layer, double x, double y);
// The site's fixed wind, else the worst.
WindValue value_at(const SiteModel& model, const LayerModel& layer, double x, double y);

// Every source's part at (x, y) for one wind, by source.
std::vector<double> contributions_at(const SiteModel& model, const LayerModel& layer, double x, double y, double from,
                                     double speed);

SiteResult start_result(const SiteModel& model);
// Fills the nodes of rows [first_row, end_row) of every layer; returns the
// source·node·wind evaluations it took.
std::size_t compute_rows(const SiteModel& model, SiteResult& result, int first_row, int end_row);
void finish_result(const SiteModel& model, SiteResult& result);

// All three on this thread.
SiteResult compute_site(const SiteInputs& inputs);

}  // namespace km::site
