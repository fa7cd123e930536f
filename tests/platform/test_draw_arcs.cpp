// Pixel tests of elliptical arcs, their recorded end points and filled ellipses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

#include "platform/painter.h"

namespace km {
namespace {

// Each test gets its own surface. It is declared before the painter because members are
// initialised in declaration order and the painter's initialiser dereferences it.
struct ArcTest : ::testing::Test {
  std::unique_ptr<Surface> surface = std::make_unique<Surface>();
  Painter g{*surface};
  int at(int x, int y) const { return surface->pixel(x, y); }
  std::vector<Point> pixels_of(int colour) const {
    std::vector<Point> out;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (at(x, y) == colour) out.push_back({x, y});
    return out;
  }
  // Whether the pixels of `colour` form one 8-connected set.
  bool connected(int colour) const {
    const auto all = pixels_of(colour);
    // No pixels count as connected; returning here also keeps the *left.begin() below valid.
    if (all.empty()) return true;
    std::set<std::pair<int, int>> left;
    for (Point p : all) left.insert({p.x, p.y});
    // Flood from one arbitrary pixel. A pixel leaves the set as soon as it is queued, so none is
    // visited twice, and whatever remains at the end belongs to a separate piece.
    std::vector<std::pair<int, int>> todo{*left.begin()};
    left.erase(left.begin());
    while (!todo.empty()) {
      auto [x, y] = todo.back();
      todo.pop_back();
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (auto it = left.find({x + dx, y + dy}); it != left.end()) {
            todo.push_back(*it);
            left.erase(it);
          }
    }
    return left.empty();
  }
};

struct ArcCase {
  int st, en, rx, ry;
};
// Besides ordinary arcs these cover a span through zero (300 to 60), a one-degree arc, zero radii
// that collapse to a point or a segment, a negative start, and a start above 360.
const ArcCase kArcs[] = {{0, 90, 50, 20},    {90, 450, 90, 30}, {300, 60, 40, 40},  {135, 136, 90, 30}, {0, 360, 0, 0},
                         {0, 360, 1, 0},     {0, 360, 0, 1},    {0, 360, 1, 1},     {10, 200, 2, 1},    {45, 315, 3, 7},
                         {180, 360, 200, 5}, {-30, 30, 25, 60}, {270, 271, 90, 30}, {400, 90, 30, 10}};

TEST_F(ArcTest, ArcsAreConnectedAndEndWhereTheRecordSays) {
  const int x = 320, y = 240;
  for (const ArcCase& c : kArcs) {
    SCOPED_TRACE(::testing::Message() << c.st << ".." << c.en << " r " << c.rx << "," << c.ry);
    g.cleardevice();
    g.setcolor(15);
    g.ellipse(x, y, c.st, c.en, c.rx, c.ry);
    const ArcCoords a = g.getarccoords();
    EXPECT_EQ(a.x, x);
    EXPECT_EQ(a.y, y);
    // The sine term is subtracted because y grows downwards on the surface. For 0 to 90 with radii
    // 50 and 20 the start is (370, 240) and the end is (320, 220).
    auto expected = [&](double degrees) {
      const double r = degrees * std::numbers::pi / 180;
      return Point{x + static_cast<int>(std::lround(c.rx * std::cos(r))),
                   y - static_cast<int>(std::lround(c.ry * std::sin(r)))};
    };
    EXPECT_EQ((Point{a.xstart, a.ystart}), expected(c.st));
    EXPECT_EQ((Point{a.xend, a.yend}), expected(c.en));
    EXPECT_EQ(at(a.xstart, a.ystart), 15);
    EXPECT_EQ(at(a.xend, a.yend), 15);
    EXPECT_TRUE(connected(15));
  }
}

TEST_F(ArcTest, AnglesRunCounterclockwiseAndWrapThroughZero) {
  g.setcolor(4);
  // The end is below the start, so the arc runs 300, 360, then on to 60, which leaves the top and
  // the left extreme blank.
  g.ellipse(100, 100, 300, 60, 40, 20);  // through 3 o'clock only
  EXPECT_EQ(at(140, 100), 4);
  EXPECT_EQ(at(60, 100), 0);
  EXPECT_EQ(at(100, 80), 0);
  g.cleardevice();
  g.ellipse(100, 100, 90, 180, 40, 20);  // the upper left quarter
  EXPECT_EQ(at(100, 80), 4);
  EXPECT_EQ(at(60, 100), 4);
  EXPECT_EQ(at(100, 120), 0);
  EXPECT_EQ(at(140, 100), 0);
  g.cleardevice();
  g.ellipse(100, 100, 90, 450, 40, 20);  // a whole turn
  for (auto [px, py] : {std::pair{140, 100}, {60, 100}, {100, 80}, {100, 120}}) EXPECT_EQ(at(px, py), 4);
}

// The pie draws an arc, then the radii to its recorded end points, and
// flood-fills inside: the outline must hold the fill for any slice.
TEST_F(ArcTest, ArcAndRadiiCloseAPieSliceOutline) {
  const int cx = 147, cy = 169, rx = 90, ry = 30;
  // Starts run from 90 to 441 and ends are clamped to 450, so the last start leaves only 9 degrees
  // and is skipped below.
  for (int st = 90; st < 450; st += 13) {
    for (int width : {15, 40, 100, 179, 250}) {
      const int en = std::min(st + width, 450);
      if (en - st <= 10) continue;
      SCOPED_TRACE(::testing::Message() << st << ".." << en);
      g.cleardevice();
      g.setcolor(15);
      g.ellipse(cx, cy, st, en, rx, ry);
      const ArcCoords a = g.getarccoords();
      g.line(cx, cy, a.xstart, a.ystart);
      g.line(cx, cy, a.xend, a.yend);
      // The seed lies on the slice's bisector at 0.6 of the radii, clear of both the centre, where
      // the two lines meet, and the arc.
      const double mid = (st + en) / 2.0 * std::numbers::pi / 180;
      const int sx = static_cast<int>(cx + rx * 0.6 * std::cos(mid)),
                sy = static_cast<int>(cy - ry * 0.6 * std::sin(mid));
      // A seed that already had the outline colour would fill nothing, so the checks after it
      // would say little; hence the assertion stops the test.
      ASSERT_EQ(at(sx, sy), 0);
      g.setfillstyle(SOLID_FILL, 2);
      g.floodfill(sx, sy, 15);
      EXPECT_EQ(at(sx, sy), 2);
      EXPECT_EQ(at(0, 0), 0);  // a leak would flood the whole screen
      EXPECT_EQ(at(cx + rx + 1, cy), 0);
      // A slice of an ellipse has the area pi * rx * ry * width / 360, about 353 pixels for a
      // width of 15. The outline takes some of that, so the fill must stay below it. Slices
      // clamped at 450 use the unclamped width, which only loosens the bound.
      EXPECT_LT(pixels_of(2).size(), static_cast<std::size_t>(std::numbers::pi * rx * ry * width / 360 + 1));
    }
  }
}

TEST_F(ArcTest, FilledEllipseStaysInsideItsOutline) {
  g.setcolor(15);
  g.setfillstyle(INTERLEAVE_FILL, 2);
  g.fillellipse(200, 200, 30, 12);
  EXPECT_EQ(at(230, 200), 15);
  EXPECT_EQ(at(170, 200), 15);
  EXPECT_EQ(at(200, 188), 15);
  EXPECT_EQ(at(200, 212), 15);
  EXPECT_EQ(at(231, 200), 0);
  EXPECT_EQ(at(200, 213), 0);
  // This box lies well inside the outline, so each pixel must show the pattern's own colour at
  // that position, clear bits included.
  for (int y = 195; y <= 205; ++y)
    for (int x = 190; x <= 210; ++x) ASSERT_EQ(at(x, y), g.fill_colour_at(x, y)) << x << "," << y;
  // Every row of the outline is filled between its outer pixels only.
  for (int y = 188; y <= 212; ++y) {
    // The leftmost and rightmost outline pixels of the row. The fill uses colours 2 and 0, so it
    // can't be mistaken for the outline's 15.
    int first = -1, last = -1;
    for (int x = 160; x <= 240; ++x)
      if (at(x, y) == 15) {
        if (first < 0) first = x;
        last = x;
      }
    for (int x = 160; x <= 240; ++x)
      if (x < first || x > last) {
        ASSERT_EQ(at(x, y), 0) << x << "," << y;
      }
  }
  // Clearing resets the pixels but not the drawing colour, which is still 15 for the next ellipse.
  g.cleardevice();
  g.fillellipse(5, 5, 0, 0);  // degenerate: one outline pixel
  EXPECT_EQ(pixels_of(15).size(), 1u);
}

}  // namespace
}  // namespace km
