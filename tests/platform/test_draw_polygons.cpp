// Polygon fill: the interior pixel rule and the outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "platform/painter.h"
#include "platform/polygon_fill.h"

namespace km {
namespace {

// How many times each pixel is painted by the interior passes of `pieces`.
std::vector<int> coverage(const std::vector<std::vector<Point>>& pieces) {
  std::vector<int> count(kScreenWidth * kScreenHeight, 0);
  auto surface = std::make_unique<Surface>();
  const FillStyle style(SOLID_FILL, 1);
  for (const auto& piece : pieces) {
    surface->clear(0);
    fill_polygon_interior(*surface, style, piece);
    for (std::size_t i = 0; i < count.size(); ++i) count[i] += surface->pixels()[i];
  }
  return count;
}

// Pieces sharing edges tile their union: each pixel of the union's fill is
// painted by exactly one piece, and no pixel outside it by any.
void expect_tiling(const std::vector<Point>& whole, const std::vector<std::vector<Point>>& pieces) {
  const auto expected = coverage({whole});
  const auto got = coverage(pieces);
  int mismatches = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] != expected[i] && mismatches++ < 5)
      ADD_FAILURE() << "pixel " << i % kScreenWidth << "," << i / kScreenWidth << " painted " << got[i]
                    << " times, expected " << expected[i];
  }
  EXPECT_GT(std::count(expected.begin(), expected.end(), 1), 0);
}

TEST(PolygonFillTest, FanOfTrianglesTilesAStarShapedPolygon) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 20; ++round) {
    const Point centre{static_cast<int>(random() % 400) + 120, static_cast<int>(random() % 280) + 100};
    // Corners in angular order, less than half a turn apart, so the centre
    // sees the whole outline and the fan covers it once.
    const int corners = 4 + static_cast<int>(random() % 9);
    std::vector<Point> outline;
    for (int i = 0; i < corners; ++i) {
      const double a = 2 * std::numbers::pi * (i + 0.5 * std::uniform_real_distribution<>(0, 1)(random)) / corners;
      const double r = std::uniform_real_distribution<>(20, 200)(random);  // may poke off the surface
      outline.push_back({centre.x + static_cast<int>(r * std::cos(a)), centre.y - static_cast<int>(r * std::sin(a))});
    }
    std::vector<std::vector<Point>> fan;
    for (int i = 0; i < corners; ++i) fan.push_back({centre, outline[i], outline[(i + 1) % corners]});
    SCOPED_TRACE(round);
    expect_tiling(outline, fan);
  }
}

TEST(PolygonFillTest, GridOfQuadsSharingSlantedEdgesTiles) {
  // A 3x3 grid whose inner vertices are displaced, so the shared edges slant.
  Point v[4][4];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      v[j][i] = {100 + 60 * i + ((i % 3) ? (j * 7) % 11 - 5 : 0), 80 + 50 * j + ((j % 3) ? (i * 5) % 9 - 4 : 0)};
  std::vector<std::vector<Point>> cells;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) cells.push_back({v[j][i], v[j][i + 1], v[j + 1][i + 1], v[j + 1][i]});
  expect_tiling({v[0][0], v[0][3], v[3][3], v[3][0]}, cells);
}

TEST(PolygonFillTest, FillpolyPaintsInteriorInFillStyleAndOutlineInDrawingColour) {
  auto surface = std::make_unique<Surface>();
  Painter g(*surface);
  g.setcolor(15);
  g.setfillstyle(INTERLEAVE_FILL, 4);
  // A wall face of the pie: two verticals joined by slanted edges.
  const Point wall[] = {{100, 160}, {100, 185}, {147, 194}, {147, 169}};
  g.fillpoly(wall);
  EXPECT_EQ(surface->pixel(100, 160), 15);
  EXPECT_EQ(surface->pixel(147, 194), 15);
  EXPECT_EQ(surface->pixel(100, 172), 15);
  EXPECT_EQ(surface->pixel(123, 181), g.fill_colour_at(123, 181));
  EXPECT_EQ(surface->pixel(124, 181), g.fill_colour_at(124, 181));
  EXPECT_EQ(surface->pixel(99, 172), 0);
  EXPECT_EQ(surface->pixel(148, 180), 0);

  // Degenerate inputs draw at most their outline.
  surface->clear(0);
  const Point flat[] = {{10, 10}, {30, 10}, {20, 10}};
  g.fillpoly(flat);
  const Point one[] = {{5, 5}};
  g.fillpoly(one);
  g.fillpoly({});
  int lit = 0;
  for (auto p : surface->pixels()) lit += p != 0;
  EXPECT_EQ(lit, 21 + 1);
}

}  // namespace
}  // namespace km
