// The layout of a line chart without pixels: its frame, axis, grid lines and
// scale labels in drawing order, and the scale of its curves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/painter.h"

namespace km {

struct ChartItem {
  enum Kind { kLine, kLabel } kind = kLine;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line's ends; a label's position is (x1, y1)
  int justify = LEFT_TEXT;             // a label's horizontal justification (vertical: top)
  std::string text;                    // a label's text
};

// Pixels per unit and the pixel offset of the value 0 below the top of the box.
struct CurveScale {
  float sx = 0, sy = 0, my = 0;
};

struct LineChartPlan {
  int sgn = 0;                       // 1 non-negative, 2 both signs, 3 non-positive; 0 no layout
  std::vector<ChartItem> items;      // colour 3, solid lines of thickness 1
  std::optional<CurveScale> curves;  // empty when the data give no scale
};

// y, x, d: n + 1 points each. With no layout (every value 0, or values that
// are not finite) only the three frame lines are planned; with an empty
// horizontal range the grid and labels are planned but no curve scale.
LineChartPlan plan_line_chart(const float* y, const float* x, const float* d, int n, int x1, int y1, int x2, int y2);

// Screen position of the data point (u, v) of a chart in (x1, y1)-(x2, ...).
Point chart_point(const CurveScale& scale, int x1, int y1, int x2, float x0, float u, float v);

}  // namespace km
