// The results of a site calculation: the ground-level field on the grid and
// at the control points for every substance and group of summation, each at
// its worst wind (or at the site's one fixed wind), and each source's own
// maximum. Kept stable for the maps and the outputs that read it: members
// are added, never renamed.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/site/site_inputs.h"

namespace km::site {

// The grid's nodes: x0 + i·step (i < nx), y0 + j·step (j < ny); a node's
// values are at index j·nx + i (rows from the south).
struct GridGeometry {
  double x0 = 0, y0 = 0, step = 0;
  int nx = 0, ny = 0;

  std::size_t nodes() const { return static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny); }
  double x(int i) const { return x0 + i * step; }
  double y(int j) const { return y0 + j * step; }
  std::size_t index(int i, int j) const { return static_cast<std::size_t>(j) * nx + i; }
};

// A substance, or a group of summation: its c is then the sum of its
// substances' c/ПДК (with their background) over the group's coefficient,
// and c_pdk the same. c is the total, background included; c_sources the
// site's own sources alone at the same wind.
struct Layer {
  std::string code;  // "0301", "6009"
  std::string name;  // the substance's name; a group: its codes joined by " + "
  bool group = false;
  double pdk = 0;                 // mg/m³; a group: 1
  double background = 0;          // mg/m³ (a group: the sum of the shares), included in c; the calm one with sectors
  std::vector<double> c;          // per node, mg/m³ (a group: ПДК shares)
  std::vector<double> c_pdk;      // per node
  std::vector<float> wind_from;   // per node, degrees: the worst wind (or the fixed one)
  std::vector<float> wind_speed;  // per node, m/s
  std::vector<double> c_sources;  // per node, the site's own sources alone
  double coefficient = 1;         // a group's coefficient of incomplete summation
  bool background_by_sector = false;
  bool background_includes_site = false;  // the exclusion rule applies (a group: to one of its substances)
};

// One source alone at its dangerous wind, for one substance it emits.
struct SourceSubstance {
  std::string code;
  double M = 0;   // g/s
  double cm = 0;  // mg/m³
  double xm = 0;  // m
  double um = 0;  // m/s
};

struct SourceResult {
  std::string name;
  double x = 0, y = 0;
  bool hot = false;
  std::vector<SourceSubstance> substances;
  SourceKind kind = SourceKind::Point;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;  // an area's or a line's centre line and width
  double H = 0;                                      // the height the formulas use (at least 2 m)
  double eta = 1;                                    // the terrain coefficient used for it
  bool um_above_u_max = false;                       // its uм lies above u*: computed at speeds up to u*
};

struct Contribution {
  std::size_t source = 0;  // index into SiteResult::sources
  double c = 0;            // mg/m³ (a group: ПДК shares)
};

struct PointValue {
  std::string code;  // the layer's
  double c = 0, c_pdk = 0;
  double wind_from = 0, wind_speed = 0;
  std::vector<Contribution> contributions;  // the five largest, largest first
  double c_sources = 0;                     // the site's own sources alone at that wind
};

struct PointResult {
  std::string name;
  double x = 0, y = 0;
  std::vector<PointValue> values;  // by layer, in the order of SiteResult::layers
};

// The largest value of a layer on the grid (or on a zone's boundary or inside it).
struct GridMaximum {
  std::string code;
  double c = 0, c_pdk = 0;
  double x = 0, y = 0;
  double wind_from = 0, wind_speed = 0;
  double c_sources = 0;
  std::vector<Contribution> contributions;  // the five largest, largest first
};

// A zone's worst values per layer: on its boundary (samples at most a grid
// step apart, at least 36, each at its own worst wind) and inside it (the
// grid's nodes inside or on the boundary, and the boundary's samples).
struct ZoneLayer {
  std::string code;
  GridMaximum boundary_max, inside_max;
  std::size_t boundary_samples = 0, inside_nodes = 0;
};

struct ZoneResult {
  std::string name, kind;
  std::vector<std::array<double, 2>> polygon;
  std::vector<ZoneLayer> layers;  // in the order of SiteResult::layers
};

struct SiteResult {
  std::string name;
  Method method = Method::Mrr2017;
  bool fixed_wind = false;  // the site's one wind, not the worst case
  GridGeometry grid;
  std::vector<Layer> layers;  // the substances in the file's order, then the groups
  std::vector<SourceResult> sources;
  std::vector<PointResult> points;
  // By layer: the largest value between the nodes (refined in x and y around
  // the best nodes), and the best node itself.
  std::vector<GridMaximum> grid_max;
  std::vector<double> levels;  // isoline levels, ПДК shares (the site's, else a default set)
  std::string crs;
  std::optional<std::array<double, 2>> origin;  // the site's (0, 0) as easting, northing in `crs`
  std::vector<std::array<double, 2>> boundary;
  std::vector<GridMaximum> grid_max_node;  // by layer
  std::vector<ZoneResult> zones;
  double u_max = 0;  // u*, m/s: the speeds are 0.5 m/s to it
};

}  // namespace km::site
