// Isolines of fields whose isolines are known: a cone (circles), a plane
// (straight lines), a saddle (hyperbolas, and the choice in the saddle cell).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/isolines/isolines.h"

namespace km {
namespace {

template <class F>
std::vector<double> sample(const GridGeometry& grid, F f) {
  std::vector<double> values(grid.nodes());
  for (int j = 0; j < grid.ny; ++j)
    for (int i = 0; i < grid.nx; ++i) values[static_cast<std::size_t>(j) * grid.nx + i] = f(grid.x(i), grid.y(j));
  return values;
}

bool on_edge(const GridGeometry& grid, PlanePoint p) {
  const double tol = 1e-9;
  return std::abs(p.x - grid.x0) < tol || std::abs(p.x - grid.x_max()) < tol || std::abs(p.y - grid.y0) < tol ||
         std::abs(p.y - grid.y_max()) < tol;
}

TEST(Isolines, ConeGivesOneClosedCirclePerLevel) {
  const GridGeometry grid{-20, -20, 0.5, 81, 81};
  const auto values = sample(grid, [](double x, double y) { return 10 - std::hypot(x - 0.3, y + 0.2); });
  const double levels[] = {1, 4, 9.5};
  const auto lines = trace_isolines(grid, values, levels);
  ASSERT_EQ(lines.size(), 3u);
  for (const Isoline& line : lines) {
    EXPECT_TRUE(line.closed);
    EXPECT_EQ(line.points.front(), line.points.back());
    const double radius = 10 - line.level;
    EXPECT_GT(line.points.size(), 8u);
    // Straight interpolation along an edge is off the cone by less than a tenth of the step.
    for (PlanePoint p : line.points) EXPECT_NEAR(std::hypot(p.x - 0.3, p.y + 0.2), radius, 0.05) << line.level;
  }
}

TEST(Isolines, PlaneGivesStraightLinesCutAtTheEdge) {
  const GridGeometry grid{100, 200, 10, 21, 11};
  const auto plane = [](double x, double y) { return 0.3 * x - 0.7 * y; };
  const auto values = sample(grid, plane);
  const double levels[] = {-150, -100, -50.5, 0};  // the field runs from -180 to -50
  const auto lines = trace_isolines(grid, values, levels);
  ASSERT_EQ(lines.size(), 3u);  // nothing at a level above the field
  for (const Isoline& line : lines) {
    EXPECT_FALSE(line.closed);
    EXPECT_TRUE(on_edge(grid, line.points.front()));
    EXPECT_TRUE(on_edge(grid, line.points.back()));
    for (PlanePoint p : line.points) {
      EXPECT_NEAR(plane(p.x, p.y), line.level, 1e-9);
      EXPECT_GE(p.x, grid.x0 - 1e-9);
      EXPECT_LE(p.x, grid.x_max() + 1e-9);
    }
  }
}

TEST(Isolines, SaddleGivesTwoHyperbolaBranchesPerLevel) {
  // Nodes at half steps: the middle cell is a saddle of xy.
  const GridGeometry grid{-5.5, -5.5, 1, 12, 12};
  const auto values = sample(grid, [](double x, double y) { return x * y; });
  for (double level : {-4.0, 2.0}) {
    const double one[] = {level};
    const auto lines = trace_isolines(grid, values, one);
    ASSERT_EQ(lines.size(), 2u) << level;
    for (const Isoline& line : lines) {
      EXPECT_FALSE(line.closed);
      const double side = line.points.front().x;
      for (PlanePoint p : line.points) {
        EXPECT_EQ(p.x > 0, side > 0) << "a branch stays in its quadrant";
        EXPECT_NEAR(p.x * p.y, level, 0.26);
      }
    }
  }
}

TEST(Isolines, SaddleCellDecidedByTheMeanOfItsCorners) {
  // Corners south-west 1, south-east 0, north-east 1, north-west 0: mean 0.5.
  const GridGeometry grid{0, 0, 1, 2, 2};
  const std::vector<double> values = {1, 0, 0, 1};  // row south (SW, SE), row north (NW, NE)
  struct Case {
    double level;
    bool cuts_off_low_corners;  // centre above: the higher corners are joined
  };
  for (const Case c : {Case{0.4, true}, Case{0.5, true}, Case{0.6, false}}) {
    const double one[] = {c.level};
    const auto lines = trace_isolines(grid, values, one);
    ASSERT_EQ(lines.size(), 2u);
    for (const Isoline& line : lines) {
      ASSERT_EQ(line.points.size(), 2u);
      // The corner a line cuts off is the one nearest its middle.
      const double mx = (line.points[0].x + line.points[1].x) / 2, my = (line.points[0].y + line.points[1].y) / 2;
      const double corner = values[(my > 0.5 ? 2 : 0) + (mx > 0.5 ? 1 : 0)];
      EXPECT_EQ(corner < c.level, c.cuts_off_low_corners) << c.level;
    }
  }
}

TEST(Isolines, RandomFieldLinesCloseOrEndOnTheEdgeOrBesideAGap) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> value(0, 1);
  const GridGeometry grid{0, 0, 1, 30, 25};
  std::vector<double> values(grid.nodes());
  for (double& v : values) v = value(random);
  values[12 * 30 + 14] = NAN;
  const double levels[] = {0.2, 0.5, 0.8};
  const auto lines = trace_isolines(grid, values, levels);
  ASSERT_FALSE(lines.empty());
  const PlanePoint gap{14, 12};
  for (const Isoline& line : lines) {
    ASSERT_GE(line.points.size(), 2u);
    if (line.closed) {
      EXPECT_EQ(line.points.front(), line.points.back());
      continue;
    }
    for (PlanePoint end : {line.points.front(), line.points.back()})
      EXPECT_TRUE(on_edge(grid, end) || (std::abs(end.x - gap.x) <= 1 && std::abs(end.y - gap.y) <= 1))
          << end.x << " " << end.y;
  }
}

}  // namespace
}  // namespace km
