// draw_line_chart on a surface: frame and curve colours, the order of the curves,
// the drawing state it leaves, and charts without a scale.
#include <vector>

#include <gtest/gtest.h>

#include "charts/line_chart.h"
#include "charts/line_chart_scale.h"

namespace km {
namespace {

// Draws whole charts onto an in-memory surface and checks the result by reading single pixels or
// counting a colour over the screen. Each test builds a fresh Canvas, whose grey background
// contains none of the colours 1, 3 and 4 being looked for. The y curve is drawn first in colour 4
// and the d curve second in colour 1, so where they meet 1 wins.
constexpr int kX1 = 35, kY1 = 101, kX2 = 285, kY2 = 271;

int count_colour(const Surface& s, int colour) {
  int count = 0;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) count += s.pixel(x, y) == colour;
  return count;
}

struct Canvas {
  Canvas() {
    g.setfillstyle(SOLID_FILL, 7);
    g.bar(0, 0, 639, 479);
  }
  void chart(const std::vector<float>& y, const std::vector<float>& x, const std::vector<float>& d) {
    // The count passed is the last index, not the size: three points give 2. It comes from x
    // alone, so y and d must be at least as long.
    draw_line_chart(g, y.data(), x.data(), d.data(), static_cast<int>(x.size()) - 1, kX1, kY1, kX2, kY2);
  }
  Surface s;
  // Must stay declared after s, which it is bound to at construction.
  Painter g{s};
};

TEST(LineChartDraw, FrameInColour3AndCurvesInTheirColours) {
  Canvas c;
  c.chart({0, 4, 2}, {0, 100, 200}, {0, 1, 3});
  // With the 250 by 170 box this gives right = 253, top = 115 and left = 66.
  const int right = static_cast<int>(kX1 + 0.875 * (kX2 - kX1));
  const int top = static_cast<int>(kY1 + 0.083 * (kY2 - kY1));
  const int left = static_cast<int>(kX1 + 0.125 * (kX2 - kX1));
  EXPECT_EQ(c.s.pixel(right, (top + kY1 + 100) / 2), 3);
  EXPECT_EQ(c.s.pixel(left, (top + kY1 + 100) / 2), 3);
  EXPECT_EQ(c.s.pixel((left + right) / 2 + 3, top), 3);
  EXPECT_GT(count_colour(c.s, 4), 50);
  EXPECT_GT(count_colour(c.s, 1), 50);
  // Both curves start at the origin: the second one (colour 1) is on top.
  EXPECT_EQ(c.s.pixel(left, static_cast<int>(kY1 + 0.667 * (kY2 - kY1))), 1);

  EXPECT_EQ(c.g.getcolor(), 1);
  EXPECT_EQ(c.g.line_style(), SOLID_LINE);
  EXPECT_EQ(c.g.line_thickness(), 1);
  EXPECT_EQ(c.g.justify_horizontal(), RIGHT_TEXT);
  EXPECT_EQ(c.g.justify_vertical(), TOP_TEXT);
}

TEST(LineChartDraw, IdenticalCurvesShowOnlyTheSecond) {
  Canvas c;
  c.chart({0, 4, 2, 5}, {0, 100, 200, 300}, {0, 4, 2, 5});
  EXPECT_EQ(count_colour(c.s, 4), 0);
  EXPECT_GT(count_colour(c.s, 1), 50);
}

TEST(LineChartDraw, TwoPointsGiveOneStraightSegmentPerCurve) {
  Canvas c;
  c.chart({1, 3}, {0, 10}, {3, 1});
  const LineChartPlan plan = [] {
    const float y[] = {1, 3}, x[] = {0, 10}, d[] = {3, 1};
    return plan_line_chart(y, x, d, 1, kX1, kY1, kX2, kY2);
  }();
  // Stops the test before the dereferences below when there is no scale.
  ASSERT_TRUE(plan.curves);
  const Point a = chart_point(*plan.curves, kX1, kY1, kX2, 0, 0, 1);
  const Point b = chart_point(*plan.curves, kX1, kY1, kX2, 0, 10, 3);
  EXPECT_EQ(c.s.pixel(a.x, a.y), 4);
  EXPECT_EQ(c.s.pixel(b.x, b.y), 4);
  // At x = 5 both curves have the value 2.
  EXPECT_EQ(c.s.pixel((a.x + b.x) / 2, (a.y + b.y) / 2), 1);  // the curves cross in the middle
}

TEST(LineChartDraw, NoScaleDrawsTheFrameAndNoCurve) {
  // The first case has only zero values, the second no horizontal range.
  const std::vector<std::vector<float>> xs = {{0, 1, 2}, {5, 5, 5}};
  const std::vector<std::vector<float>> ys = {{0, 0, 0}, {1, 2, 3}};
  for (std::size_t k = 0; k < xs.size(); ++k) {
    Canvas c;
    c.chart(ys[k], xs[k], ys[k]);
    EXPECT_GT(count_colour(c.s, 3), 100) << k;
    EXPECT_EQ(count_colour(c.s, 4), 0) << k;
    EXPECT_EQ(count_colour(c.s, 1), 0) << k;
    EXPECT_EQ(c.g.getcolor(), 1);
  }
}

}  // namespace
}  // namespace km
