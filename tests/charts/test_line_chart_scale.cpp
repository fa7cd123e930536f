// Layouts, grid and scale labels of the line chart, and the charts that
// have no scale.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/line_chart_scale.h"

namespace km {
namespace {

using Labels = std::vector<std::string>;

// A chart in the along-wind box of the results screen.
struct Chart {
  std::vector<float> x, y, d;
  int n() const { return static_cast<int>(x.size()) - 1; }
  LineChartPlan plan(int x1 = 35, int y1 = 101, int x2 = 285, int y2 = 271) const {
    return plan_line_chart(y.data(), x.data(), d.data(), n(), x1, y1, x2, y2);
  }
};

std::vector<ChartItem> labels_with(const LineChartPlan& plan, int justify) {
  std::vector<ChartItem> out;
  for (const ChartItem& item : plan.items)
    if (item.kind == ChartItem::kLabel && item.justify == justify) out.push_back(item);
  return out;
}

Labels texts(const std::vector<ChartItem>& items) {
  Labels out;
  for (const ChartItem& item : items) out.push_back(item.text);
  return out;
}

int lines_in(const LineChartPlan& plan) {
  int count = 0;
  for (const ChartItem& item : plan.items) count += item.kind == ChartItem::kLine;
  return count;
}

TEST(LineChartScale, NonNegativeSmallValuesCountExactTenths) {
  // ymax = 4.2: ceil(1.1 ymax) = 5, labels 0.5 ... 5, the top grid line is 5.
  const Chart chart{{0, 500, 1000, 1500, 2000}, {0, 1, 4.2f, 3, 2}, {0, 0.5f, 2, 1.5f, 1}};
  const LineChartPlan plan = chart.plan();
  EXPECT_EQ(plan.sgn, 1);
  EXPECT_EQ(texts(labels_with(plan, RIGHT_TEXT)), (Labels{"0.5", "1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5", "5"}));
  EXPECT_EQ(texts(labels_with(plan, CENTER_TEXT)), (Labels{"0", "500", "1000", "1500", "2000"}));
  // Frame, axis, 5 vertical and 10 horizontal grid lines.
  EXPECT_EQ(lines_in(plan), 3 + 1 + 5 + 10);

  // The top label sits on the frame's top line Y(0.083); the x labels below the axis.
  const std::vector<ChartItem> value_labels = labels_with(plan, RIGHT_TEXT);
  EXPECT_EQ(value_labels.back().y1, static_cast<int>(101 + 0.083 * 170));
  EXPECT_EQ(value_labels.back().x1, static_cast<int>(35 + 0.117 * 250));
  EXPECT_EQ(labels_with(plan, CENTER_TEXT).front().y1, static_cast<int>(101 + 0.677 * 170));
  EXPECT_EQ(labels_with(plan, CENTER_TEXT).front().x1, static_cast<int>(35 + 0.125 * 250));

  ASSERT_TRUE(plan.curves);
  EXPECT_FLOAT_EQ(plan.curves->sy, static_cast<float>(0.583 * 170 / 5));
  EXPECT_FLOAT_EQ(plan.curves->sx, static_cast<float>(0.75 * 250 / 2000));
  // Value 5 at the right end lands on the top right corner of the grid.
  const Point corner = chart_point(*plan.curves, 35, 101, 285, 0, 2000, 5);
  EXPECT_EQ(corner.x, static_cast<int>(35 + 0.875 * 250));
  EXPECT_NEAR(corner.y, 101 + 0.083 * 170, 1);
}

TEST(LineChartScale, NonNegativeLargeValuesRoundLabelsToTens) {
  // ymin >= 1: labels rounded up to tens, curves on the exact ceil(1.1 ymax) scale.
  const Chart chart{{100, 200, 300}, {10, 42, 20}, {5, 30, 12}};
  const LineChartPlan plan = chart.plan();
  EXPECT_EQ(plan.sgn, 1);
  EXPECT_EQ(texts(labels_with(plan, RIGHT_TEXT)), (Labels{"10", "10", "20", "20", "30", "30", "40", "40", "50", "50"}));
  EXPECT_EQ(texts(labels_with(plan, CENTER_TEXT)), (Labels{"100", "150", "200", "250", "300"}));
  ASSERT_TRUE(plan.curves);
  EXPECT_FLOAT_EQ(plan.curves->sy, static_cast<float>(0.583 * 170 / 47));
}

TEST(LineChartScale, BothSignsPutTheAxisInTheMiddle) {
  const Chart chart{{0, 10, 20, 30}, {-0.5f, 0.8f, 0.2f, 0}, {0, -0.1f, 0.3f, 0.6f}};
  const LineChartPlan plan = chart.plan();
  EXPECT_EQ(plan.sgn, 2);
  const std::vector<ChartItem> values = labels_with(plan, RIGHT_TEXT);
  ASSERT_EQ(values.size(), 11u);  // 6 from the axis up, 5 below it
  const int axis_y = static_cast<int>(101 + 0.375 * 170);
  EXPECT_EQ(values[0].y1, axis_y);
  EXPECT_EQ(values[0].text, "0");
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(values[5 + i].text, values[i].text) << i;  // below the axis: the magnitudes again
    EXPECT_LT(values[i].y1, axis_y);
    EXPECT_GT(values[5 + i].y1, axis_y);
  }
  // par = 0.8 < 1: ceil(0.88) = 1 over five rows of 0.583/10 of the height each.
  EXPECT_EQ(values[5].text, "0.998288");
  // x labels: "%1.1f" of ceil(1.04 x[n]) = 32 over the four columns.
  EXPECT_EQ(texts(labels_with(plan, CENTER_TEXT)), (Labels{"8.0", "16.0", "24.0", "32.0"}));
  ASSERT_TRUE(plan.curves);
  EXPECT_FLOAT_EQ(plan.curves->sx, static_cast<float>(0.75 * 250 / 32));
  EXPECT_FLOAT_EQ(plan.curves->my, static_cast<float>(0.375 * 170));
  EXPECT_FLOAT_EQ(plan.curves->sy, static_cast<float>(0.583 * 170 / 2));
}

TEST(LineChartScale, NonPositiveValuesHangFromTheTop) {
  const Chart chart{{0, 4, 8}, {-0.5f, -0.2f, 0}, {-0.1f, -0.3f, -0.4f}};
  const LineChartPlan plan = chart.plan();
  EXPECT_EQ(plan.sgn, 3);
  EXPECT_EQ(texts(labels_with(plan, RIGHT_TEXT)),
            (Labels{"-0.0", "-0.1", "-0.2", "-0.3", "-0.4", "-0.5", "-0.6", "-0.7", "-0.8", "-0.9", "-1.0"}));
  EXPECT_EQ(texts(labels_with(plan, CENTER_TEXT)), (Labels{"2", "4", "6", "8"}));
  EXPECT_EQ(labels_with(plan, CENTER_TEXT).front().y1, static_cast<int>(101 + 0.0625 * 170));
  EXPECT_EQ(lines_in(plan), 3 + 2 + 4 + 11);  // frame, axis and bottom line, grid
  ASSERT_TRUE(plan.curves);
  EXPECT_FLOAT_EQ(plan.curves->my, static_cast<float>(0.083 * 170));

  const Chart large{{0, 4, 8}, {-42, -20, -10}, {-1, -2, -3}};
  EXPECT_EQ(texts(labels_with(large.plan(), RIGHT_TEXT))[10], "-50.0");
}

// Charts whose data give no scale draw the frame and no curve; nothing divides by zero.
TEST(LineChartScale, NoScale) {
  struct Case {
    const char* what;
    Chart chart;
    bool grid;  // grid and labels still defined
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {"every value 0", {{0, 1, 2}, {0, 0, 0}, {0, 0, 0}}, false},
      {"values that are not numbers", {{0, 1, 2}, {0, nan, 1}, {0, 1, 1}}, false},
      {"an abscissa that is infinite", {{0, 1, INFINITY}, {0, 2, 1}, {0, 1, 1}}, false},
      {"empty horizontal range", {{5, 5, 5}, {0, 2, 1}, {0, 1, 1}}, true},
      {"empty range, non-positive values", {{5, 5}, {-1, -2}, {0, -1}}, true},
      {"both signs with x[n] = 0", {{-20, -10, 0}, {-1, 2, 1}, {0, 1, 1}}, true},
      {"both signs with x[n] < 0", {{-20, -10, -5}, {-1, 2, 1}, {0, 1, 1}}, true},
      {"one point", {{100}, {3}, {2}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LineChartPlan plan = c.chart.plan();
    EXPECT_FALSE(plan.curves);
    if (c.grid) {
      EXPECT_GT(plan.items.size(), 3u);
    } else {
      EXPECT_EQ(plan.sgn, 0);
      EXPECT_EQ(plan.items.size(), 3u);
    }
    for (const ChartItem& item : plan.items) {
      EXPECT_EQ(item.text.find("nan"), std::string::npos);
      EXPECT_EQ(item.text.find("inf"), std::string::npos);
    }
  }
}

TEST(LineChartScale, DegenerateBoxDrawsOnlyTheFrame) {
  const Chart chart{{0, 1}, {1, 2}, {0, 1}};
  const LineChartPlan plan = chart.plan(100, 100, 100, 200);
  EXPECT_EQ(plan.items.size(), 3u);
  EXPECT_FALSE(plan.curves);
}

}  // namespace
}  // namespace km
