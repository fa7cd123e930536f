#include "core/isolines/isolines.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace km {
namespace {

// Edges are numbered so that the two cells beside an edge name it alike:
// 2·node for the edge east of the node, 2·node + 1 for the edge north of it.
struct Segment {
  std::int64_t a, b;  // edge numbers
};

enum Side { kSouth, kEast, kNorth, kWest };

// Grids up to this many nodes are traced (far more than a site may have).
constexpr std::size_t kMostNodes = std::size_t{1} << 29;

// The pairs of sides a cell's line(s) join, by which corners are above the
// level: bit 0 south-west, 1 south-east, 2 north-east, 3 north-west. The two
// saddles (5, 10) have two entries each: first when the centre is above.
struct CellLines {
  int count;
  std::array<std::array<Side, 2>, 2> pairs;
};

constexpr std::array<CellLines, 16> kCellLines = {{
    {0, {}},
    {1, {{{kSouth, kWest}}}},
    {1, {{{kSouth, kEast}}}},
    {1, {{{kEast, kWest}}}},
    {1, {{{kEast, kNorth}}}},
    {2, {{{kSouth, kEast}, {kNorth, kWest}}}},  // SW, NE above; centre above cuts off SE, NW
    {1, {{{kSouth, kNorth}}}},
    {1, {{{kNorth, kWest}}}},
    {1, {{{kNorth, kWest}}}},
    {1, {{{kSouth, kNorth}}}},
    {2, {{{kSouth, kWest}, {kEast, kNorth}}}},  // SE, NW above; centre above cuts off SW, NE
    {1, {{{kEast, kNorth}}}},
    {1, {{{kEast, kWest}}}},
    {1, {{{kSouth, kEast}}}},
    {1, {{{kSouth, kWest}}}},
    {0, {}},
}};

class Tracer {
 public:
  Tracer(const GridGeometry& grid, std::span<const double> values)
      : grid_(grid), values_(values), ends_(2 * grid.nodes(), {-1, -1}) {}

  void trace(double level, std::vector<Isoline>& out) {
    segments_.clear();
    for (int j = 0; j + 1 < grid_.ny; ++j)
      for (int i = 0; i + 1 < grid_.nx; ++i) add_cell(i, j, level);
    for (std::size_t s = 0; s < segments_.size(); ++s) {
      attach(segments_[s].a, static_cast<std::int32_t>(s));
      attach(segments_[s].b, static_cast<std::int32_t>(s));
    }
    used_.assign(segments_.size(), false);
    // Open lines first, from an edge point that only one segment reaches.
    for (std::size_t s = 0; s < segments_.size(); ++s) {
      if (used_[s]) continue;
      for (std::int64_t edge : {segments_[s].a, segments_[s].b})
        if (!used_[s] && ends_[edge][1] < 0) out.push_back(follow(edge, level, false));
    }
    for (std::size_t s = 0; s < segments_.size(); ++s)
      if (!used_[s]) out.push_back(follow(segments_[s].a, level, true));
    for (const Segment& s : segments_) ends_[s.a] = ends_[s.b] = {-1, -1};
  }

 private:
  double value(int i, int j) const { return values_[static_cast<std::size_t>(j) * grid_.nx + i]; }
  std::int64_t node(int i, int j) const { return static_cast<std::int64_t>(j) * grid_.nx + i; }

  std::int64_t edge(int i, int j, Side side) const {
    switch (side) {
      case kSouth: return 2 * node(i, j);
      case kEast: return 2 * node(i + 1, j) + 1;
      case kNorth: return 2 * node(i, j + 1);
      case kWest: return 2 * node(i, j) + 1;
    }
    return 0;
  }

  void add_cell(int i, int j, double level) {
    const double sw = value(i, j), se = value(i + 1, j), ne = value(i + 1, j + 1), nw = value(i, j + 1);
    if (!std::isfinite(sw) || !std::isfinite(se) || !std::isfinite(ne) || !std::isfinite(nw)) return;
    const int kind = (sw >= level) | (se >= level) << 1 | (ne >= level) << 2 | (nw >= level) << 3;
    if (kind == 0 || kind == 15) return;
    // A saddle with its centre below the level joins the lower corners: the
    // lines of the opposite saddle.
    const CellLines& lines =
        kind == 5 || kind == 10 ? kCellLines[(sw + se + ne + nw) / 4 >= level ? kind : 15 - kind] : kCellLines[kind];
    for (int k = 0; k < lines.count; ++k)
      segments_.push_back({edge(i, j, lines.pairs[k][0]), edge(i, j, lines.pairs[k][1])});
  }

  void attach(std::int64_t edge, std::int32_t segment) {
    auto& slot = ends_[edge];
    (slot[0] < 0 ? slot[0] : slot[1]) = segment;
  }

  // Where the level crosses an edge, by linear interpolation along it.
  PlanePoint crossing(std::int64_t edge, double level) const {
    const std::int64_t n = edge / 2;
    const int i = static_cast<int>(n % grid_.nx), j = static_cast<int>(n / grid_.nx);
    const bool east = edge % 2 == 0;
    const double a = value(i, j), b = east ? value(i + 1, j) : value(i, j + 1);
    const double t = (level - a) / (b - a);
    return east ? PlanePoint{grid_.x0 + (i + t) * grid_.step, grid_.y(j)}
                : PlanePoint{grid_.x(i), grid_.y0 + (j + t) * grid_.step};
  }

  Isoline follow(std::int64_t start, double level, bool closed) {
    Isoline line{level, closed, {crossing(start, level)}};
    std::int64_t at = start;
    for (;;) {
      const auto& slot = ends_[at];
      const std::int32_t s = slot[0] >= 0 && !used_[slot[0]] ? slot[0] : slot[1];
      if (s < 0 || used_[s]) break;
      used_[s] = true;
      at = segments_[s].a == at ? segments_[s].b : segments_[s].a;
      line.points.push_back(crossing(at, level));
      if (at == start) break;
    }
    return line;
  }

  const GridGeometry& grid_;
  std::span<const double> values_;
  // The (at most two) segments reaching each edge point; a level has at most
  // two segments a cell, so 32 bits number them (see kMostNodes).
  std::vector<std::array<std::int32_t, 2>> ends_;
  std::vector<Segment> segments_;
  std::vector<bool> used_;
};

}  // namespace

std::vector<Isoline> trace_isolines(const GridGeometry& grid, std::span<const double> values,
                                    std::span<const double> levels) {
  std::vector<Isoline> lines;
  if (grid.nx < 2 || grid.ny < 2 || grid.nodes() > kMostNodes || values.size() < grid.nodes()) return lines;
  Tracer tracer(grid, values);
  for (double level : levels)
    if (std::isfinite(level)) tracer.trace(level, lines);
  return lines;
}

}  // namespace km
