// Scales, grid and labels of the concentration line chart. Working values
// are floats; expressions run in double; every screen coordinate is
// truncated toward zero (and kept within 16 bits).
#include "charts/line_chart_scale.h"

#include <algorithm>
#include <cmath>

#include "core/text/number_text.h"
#include "platform/screen_coord.h"

namespace km {
namespace {

// A scale label as "%g" writes it.
std::string shortest(double value) { return significant(value, 6); }

// A scale label as "%1.1f" writes it.
std::string one_decimal(double value) {
  std::string text;
  append_fixed(text, value, 1);
  return text;
}

class Planner {
 public:
  Planner(LineChartPlan& plan, int x1, int y1, int x2, int y2)
      : plan_(plan), x1_(x1), y1_(y1), dx_(x2 - x1), dy_(y2 - y1) {}

  // X and Y turn a fraction of the box into a pixel: with x1 = 100 and dx = 400, X(0.125) is 150.
  int X(double f) const { return screen_coord(x1_ + f * dx_); }
  int Y(double f) const { return screen_coord(y1_ + f * dy_); }

  void line(int a1, int b1, int a2, int b2) { plan_.items.push_back({ChartItem::kLine, a1, b1, a2, b2, 0, {}}); }
  void label(int x, int y, int justify, std::string text) {
    plan_.items.push_back({ChartItem::kLabel, x, y, 0, 0, justify, std::move(text)});
  }

  // Grid position of column i and row i with the current scales.
  int column(int i) const { return screen_coord(x1_ + 0.125 * dx_ + i * double(sx)); }
  // Rows count upward from `my`, columns rightward from the frame's left line. Both use sx, sy and
  // my, which are 0 until plan_line_chart sets them, so that must come before any grid call.
  int row(int i) const { return screen_coord(y1_ + double(my) - i * double(sy)); }
  void vertical_grid(int i) { line(column(i), screen_coord(y1_ + double(my)), column(i), Y(0.083)); }
  void horizontal_grid(int i) { line(X(0.125), row(i), X(0.875), row(i)); }

  LineChartPlan& plan_;
  const int x1_, y1_, dx_, dy_;
  float sx = 0, sy = 0, my = 0;
};

}  // namespace

LineChartPlan plan_line_chart(const float* y, const float* x, const float* d, int n, int x1, int y1, int x2, int y2) {
  LineChartPlan plan;
  Planner p(plan, x1, y1, x2, y2);
  const int dx = p.dx_, dy = p.dy_;

  // Frame: right, top, left.
  p.line(p.X(0.875), p.Y(0.667), p.X(0.875), p.Y(0.083));
  p.line(p.X(0.875), p.Y(0.083), p.X(0.125), p.Y(0.083));
  p.line(p.X(0.125), p.Y(0.083), p.X(0.125), p.Y(0.667));
  // The code below reads y[0] and divides by dx and dy, so it needs at least one point and a box
  // of positive size.
  if (n < 0 || dx <= 0 || dy <= 0) return plan;

  float ymax = y[0], ymin = y[0];
  bool finite = true;
  for (int i = 0; i <= n; ++i) {
    for (float value : {y[i], d[i]}) {
      // std::max and std::min keep the old value when the new one is NaN, so without this flag a
      // NaN would pass unnoticed into the scales.
      finite = finite && std::isfinite(value);
      ymax = std::max(ymax, value);
      ymin = std::min(ymin, value);
    }
    finite = finite && std::isfinite(x[i]);
  }
  if (!finite) return plan;
  // Both curves share one range. A maximum of exactly 0 with negative values counts as case 3,
  // with zero on the top line.
  if (ymax > 0 && ymin >= 0)
    plan.sgn = 1;
  else if (ymax > 0 && ymin < 0)
    plan.sgn = 2;
  else if (ymax <= 0 && ymin < 0)
    plan.sgn = 3;
  else
    return plan;  // every value 0: no vertical scale

  const double x0 = x[0], xn = x[n];
  // Ten rows share 0.583 of the height and four columns 0.75 of the width: dx = 400 gives columns
  // 75 pixels apart.
  p.sy = static_cast<float>(0.583 * dy / 10);
  p.my = static_cast<float>(0.667 * dy);
  p.sx = static_cast<float>(0.75 * dx / 4);
  const double sx = p.sx, sy = p.sy;
  const bool small = std::fabs(ymin) < 1;

  if (plan.sgn == 1) {
    p.line(p.X(0.125), p.Y(0.667), p.X(0.875), p.Y(0.667));
    for (int i = 0; i <= 4; ++i) {
      p.vertical_grid(i);
      // Column i stands i quarters along the range: abscissas from 0 to 200 are labelled 0, 50,
      // 100, 150 and 200. Six significant digits hide the rounding of the float sx.
      p.label(p.column(i), p.Y(0.677), CENTER_TEXT, shortest(x0 + i * ((xn - x0) * sx) / (0.75 * dx)));
    }
    // A tenth of headroom above the largest value. As ymax is positive here, ceil(top) is at least
    // 1 and can be divided by below.
    const double top = double(ymax) + 0.1 * ymax;
    for (int i = 1; i <= 10; ++i) {
      p.horizontal_grid(i);
      // Small data keep fractions: ymax = 0.5 gives ceil(top) = 1 and labels in steps of 0.1.
      // Otherwise labels are rounded up to a multiple of ten: top = 110 gives 20 on row 1 and 30
      // on row 2.
      const double value =
          small ? std::ceil(top) * sy * i / (0.583 * dy) : std::ceil(top * sy * i / (0.583 * dy) / 10) * 10;
      p.label(p.X(0.117), p.row(i), RIGHT_TEXT, shortest(value));
    }
    // Equal first and last abscissas would make the horizontal scale divide by zero.
    if (xn != x0)
      plan.curves =
          CurveScale{static_cast<float>(0.75 * dx / (xn - x0)), static_cast<float>(0.583 * dy / std::ceil(top)), p.my};
  } else if (plan.sgn == 2) {
    // The zero axis lies at 0.375, midway between the frame's 0.083 and 0.667, leaving five rows
    // on each side.
    p.line(p.X(0.125), p.Y(0.375), p.X(0.875), p.Y(0.375));
    // Four percent of room, rounded up to a whole number: xn = 100 gives right = 104 and labels
    // 26.0, 52.0, 78.0 and 104.0.
    const double right = std::ceil(xn + 0.04 * xn);
    for (int i = 1; i <= 4; ++i) {
      p.vertical_grid(i);
      p.label(p.column(i), p.Y(0.3854), CENTER_TEXT, one_decimal(right * sx * i / (0.75 * dx)));
    }
    for (int i = 0; i <= 10; ++i) p.horizontal_grid(i);
    // The larger magnitude sets one scale for both halves, so equal distances from the axis mean
    // equal sizes above and below it.
    const float par = std::fabs(ymax) > std::fabs(ymin) ? std::fabs(ymax) : std::fabs(ymin);
    const double top = double(par) + 0.1 * par;
    const auto value_text = [&](int i) {
      return shortest(small ? std::ceil(top) * sy * i / (0.292 * dy)
                            : std::ceil(top * sy * i / (0.292 * dy) / 10) * 10);
    };
    for (int i = 0; i <= 5; ++i) p.label(p.X(0.117), screen_coord(y1 + 0.375 * dy - i * sy), RIGHT_TEXT, value_text(i));
    // Row 0 has its label from the loop above, so this one starts at 1. Labels below the axis show
    // the magnitude without a sign.
    for (int i = 1; i <= 5; ++i) {
      std::string text = value_text(i);
      if (!text.empty() && text[0] == '-') text.erase(0, 1);
      p.label(p.X(0.117), screen_coord(y1 + 0.375 * dy + i * sy), RIGHT_TEXT, text);
    }
    // With xn positive, `right` is at least 1, so the division is defined. The full height spans
    // 2.2 times par: par = 50 spans 110.
    if (xn > 0)
      plan.curves = CurveScale{static_cast<float>(0.75 * dx / right),
                               static_cast<float>(0.583 * dy / std::ceil(double(par) + par + 0.2 * par)),
                               static_cast<float>(0.375 * dy)};
  } else {
    p.line(p.X(0.125), p.Y(0.083), p.X(0.875), p.Y(0.083));
    p.line(p.X(0.125), p.Y(0.667), p.X(0.875), p.Y(0.667));
    // Starts at 1, unlike case 1, so the left frame line gets no abscissa label. The labels sit
    // above the top line, which is the zero axis here.
    for (int i = 1; i <= 4; ++i) {
      p.vertical_grid(i);
      p.label(p.column(i), p.Y(0.0625), CENTER_TEXT, shortest(x0 + i * ((xn - x0) * sx) / (0.75 * dx)));
    }
    const float par = std::fabs(ymin);
    const double top = double(par) + 0.1 * par;
    for (int i = 0; i <= 10; ++i) {
      p.horizontal_grid(i);
      // Values grow more negative downward: par = 50 gives top = 55, so row 1 reads -10 and row 5,
      // from 27.5, reads -30.
      const double value =
          par < 1 ? -std::ceil(top) * sy * i / (0.583 * dy) : -std::ceil(top * sy * i / (0.583 * dy) / 10) * 10;
      p.label(p.X(0.117), screen_coord(y1 + 0.083 * dy + i * sy), RIGHT_TEXT, one_decimal(value));
    }
    if (xn != x0)
      plan.curves =
          CurveScale{static_cast<float>(0.75 * dx / (xn - x0)),
                     static_cast<float>(0.583 * dy / std::fabs(std::ceil(top))), static_cast<float>(0.083 * dy)};
  }
  return plan;
}

// The vertical term is subtracted because screen y grows downward; a negative v thus lands below
// the zero line at `my`. With y1 = 50, my = 200, sy = 1.5 and v = 60 the point is at y = 160.
Point chart_point(const CurveScale& scale, int x1, int y1, int x2, float x0, float u, float v) {
  const int dx = x2 - x1;
  return {screen_coord(x1 + 0.125 * dx + (double(u) - x0) * scale.sx),
          screen_coord(y1 + (double(scale.my) - double(v) * scale.sy))};
}

}  // namespace km
