// draw_line_chart: draws a planned line chart, then its two curves, the first in
// colour 4 and the second in colour 1 on top of it.
#include "charts/line_chart.h"

#include "charts/line_chart_scale.h"
#include "platform/colours.h"

namespace km {
namespace {

// Joins n + 1 points with n segments, so x and values are read up to index n; n = 0 draws nothing.
// Passing x[0] as the origin puts the first point on the frame's left line.
void draw_curve(Painter& g, const CurveScale& scale, const float* x, const float* values, int n, int x1, int y1,
                int x2) {
  for (int i = 0; i < n; ++i) {
    const Point a = chart_point(scale, x1, y1, x2, x[0], x[i], values[i]);
    const Point b = chart_point(scale, x1, y1, x2, x[0], x[i + 1], values[i + 1]);
    g.line(a.x, a.y, b.x, b.y);
  }
}

}  // namespace

void draw_line_chart(Painter& g, const float* y, const float* x, const float* d, int n, int x1, int y1, int x2,
                     int y2) {
  const LineChartPlan plan = plan_line_chart(y, x, d, n, x1, y1, x2, y2);
  g.setlinestyle(SOLID_LINE, 0, 1);
  g.setcolor(colours::kText);
  for (const ChartItem& item : plan.items) {
    if (item.kind == ChartItem::kLine) {
      g.line(item.x1, item.y1, item.x2, item.y2);
    } else {
      // Justification is set for each label because centred abscissa labels and right-aligned
      // value labels come mixed in one list.
      g.settextjustify(item.justify, TOP_TEXT);
      g.outtextxy(item.x1, item.y1, item.text);
    }
  }
  // A plan without a curve scale still has its frame, and perhaps a grid, drawn above.
  if (plan.curves) {
    g.setlinestyle(SOLID_LINE, 0, 3);
    g.setcolor(colours::kRed);
    draw_curve(g, *plan.curves, x, y, n, x1, y1, x2);
    g.setcolor(colours::kBlue);
    draw_curve(g, *plan.curves, x, d, n, x1, y1, x2);
  }
  // Undoes the thick line and leaves blue and right-justified text set on return.
  g.setlinestyle(SOLID_LINE, 0, 1);
  g.setcolor(colours::kBlue);
  g.settextjustify(RIGHT_TEXT, TOP_TEXT);
}

}  // namespace km
