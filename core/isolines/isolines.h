// Isolines of a field given on a regular grid, by marching squares.
// Nodes are (x0 + i·step, y0 + j·step), i = 0..nx−1 to the east, j = 0..ny−1
// to the north; the values are stored row by row from the south, value(i, j)
// at j·nx + i. A node not finite (no value) leaves its cells without lines.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace km {

struct GridGeometry {
  double x0 = 0, y0 = 0;  // the south-west node
  double step = 1;
  int nx = 0, ny = 0;
  double x(int i) const { return x0 + i * step; }
  double y(int j) const { return y0 + j * step; }
  double x_max() const { return x(nx - 1); }
  double y_max() const { return y(ny - 1); }
  std::size_t nodes() const { return static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny); }
};

struct PlanePoint {
  double x = 0, y = 0;
  friend bool operator==(const PlanePoint&, const PlanePoint&) = default;
};

// One isoline: a closed line repeats its first point at its end; an open one
// begins and ends on the grid's edge (or beside a node without a value).
struct Isoline {
  double level = 0;
  bool closed = false;
  std::vector<PlanePoint> points;
};

// Every isoline of every level, level by level in the order given. A cell
// whose corners are above and below the level alternately (a saddle) is
// decided by the mean of its four corners: above it, the two higher corners
// are joined through the cell; so neighbouring cells agree and lines of one
// level never cross. A node equal to the level counts as above it. A grid
// of more than 2^29 nodes gives no lines.
std::vector<Isoline> trace_isolines(const GridGeometry& grid, std::span<const double> values,
                                    std::span<const double> levels);

}  // namespace km
