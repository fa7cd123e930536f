// Flood fill on awkward regions, compared with a plain 4-connected search.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/painter.h"

namespace km {
namespace {

struct FloodFillTest : ::testing::Test {
  std::unique_ptr<Surface> surface = std::make_unique<Surface>();
  Painter g{*surface};
  int at(int x, int y) const { return surface->pixel(x, y); }

  // The pixels 4-connected to the seed without crossing `border`.
  std::vector<bool> region(int x, int y, int border) const {
    std::vector<bool> in(kScreenWidth * kScreenHeight, false);
    std::vector<Point> todo{{x, y}};
    while (!todo.empty()) {
      const Point p = todo.back();
      todo.pop_back();
      if (!Surface::contains(p.x, p.y) || in[p.y * kScreenWidth + p.x] || at(p.x, p.y) == border) continue;
      in[p.y * kScreenWidth + p.x] = true;
      todo.insert(todo.end(), {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}});
    }
    return in;
  }

  // Fills from the seed and checks that exactly the region took the fill
  // style and everything else kept its colour.
  void expect_fill_matches_region(int x, int y, int border, int pattern, int colour) {
    const auto in = region(x, y, border);
    const auto before = surface->pixels();
    g.setfillstyle(pattern, colour);
    g.floodfill(x, y, border);
    int wrong = 0;
    for (int py = 0; py < kScreenHeight; ++py)
      for (int px = 0; px < kScreenWidth; ++px) {
        const int want = in[py * kScreenWidth + px] ? g.fill_colour_at(px, py) : before[py * kScreenWidth + px];
        if (at(px, py) != want && wrong++ < 5)
          ADD_FAILURE() << px << "," << py << " is " << at(px, py) << " not " << want;
      }
  }
};

TEST_F(FloodFillTest, SerpentineMazeThroughTheWholeWorkArea) {
  // Walls every other row with the gap at alternating ends: one corridor
  // about 100,000 pixels long that a recursive fill could not survive.
  g.setcolor(3);
  g.rectangle(0, 26, 639, 454);
  for (int y = 28; y < 453; y += 2) {
    if ((y / 2) % 2)
      g.line(0, y, 637, y);
    else
      g.line(2, y, 639, y);
  }
  expect_fill_matches_region(5, 27, 3, SOLID_FILL, 2);
  EXPECT_EQ(at(638, 451), 2);
}

TEST_F(FloodFillTest, SquareSpiralCorridor) {
  // One wall winding inwards with 4 pixels between laps, its entry closed:
  // a 3-pixel corridor that turns some 180 times.
  g.setcolor(15);
  const int gap = 4;
  Point p{100, 60};
  int width = 400, height = 360;
  std::vector<int> lengths{width, height, width};
  for (int k = 1; height - k * gap > gap && width - k * gap > gap; ++k) {
    lengths.push_back(height - k * gap);
    lengths.push_back(width - k * gap);
  }
  const Point step[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    const Point q{p.x + step[i % 4].x * lengths[i], p.y + step[i % 4].y * lengths[i]};
    g.line(p.x, p.y, q.x, q.y);
    p = q;
  }
  g.line(100, 60, 100, 60 + gap);
  expect_fill_matches_region(102, 62, 15, INTERLEAVE_FILL, 6);
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_EQ(at(300, 240), g.fill_colour_at(300, 240));  // the far end, in the middle
}

TEST_F(FloodFillTest, GapInTheOutlineLeaksAndADiagonalJoinHolds) {
  g.setcolor(15);
  g.rectangle(50, 50, 150, 120);
  g.putpixel(150, 90, 0);  // a one-pixel gap in the right side
  expect_fill_matches_region(100, 80, 15, SOLID_FILL, 4);
  EXPECT_EQ(at(0, 0), 4);
  EXPECT_EQ(at(639, 479), 4);

  surface->clear(0);
  const Point diamond[] = {{300, 100}, {380, 180}, {300, 260}, {220, 180}};
  g.setfillstyle(EMPTY_FILL, 0);
  g.fillpoly(diamond);  // slanted sides touch only at corners of pixels
  expect_fill_matches_region(300, 180, 15, SOLID_FILL, 4);
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_EQ(at(300, 180), 4);
}

TEST_F(FloodFillTest, PatternSharingColoursWithInteriorOrBorderFillsTheWholeRegion) {
  struct Case {
    int background, border, fill_colour;
  };
  // Interior already in the fill colour; the pattern's clear bits are the
  // border colour; the fill colour is the border colour.
  for (Case c : {Case{2, 15, 2}, Case{7, 0, 4}, Case{7, 3, 3}}) {
    SCOPED_TRACE(::testing::Message() << c.background << " " << c.border << " " << c.fill_colour);
    g.setfillstyle(SOLID_FILL, c.background);
    g.bar(0, 0, 639, 479);
    g.setcolor(c.border);
    g.rectangle(100, 100, 300, 200);
    expect_fill_matches_region(200, 150, c.border, INTERLEAVE_FILL, c.fill_colour);
    EXPECT_EQ(at(101, 101), g.fill_colour_at(101, 101));
    EXPECT_EQ(at(299, 199), g.fill_colour_at(299, 199));
    EXPECT_EQ(at(50, 50), c.background);
  }
}

TEST_F(FloodFillTest, SeedOnTheBorderOrOffTheSurfaceFillsNothing) {
  g.setcolor(15);
  g.rectangle(10, 10, 60, 60);
  const auto before = surface->pixels();
  g.setfillstyle(SOLID_FILL, 4);
  for (Point seed : {Point{10, 30}, Point{60, 60}, Point{-1, 30}, Point{640, 30}, Point{30, 480}, Point{30, -5}}) {
    g.floodfill(seed.x, seed.y, 15);
    EXPECT_EQ(surface->pixels(), before) << seed.x << "," << seed.y;
  }
}

}  // namespace
}  // namespace km
