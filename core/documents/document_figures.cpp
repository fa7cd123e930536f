/*
 * Turns shares and concentrations into lists of sectors, boxes, lines and texts at fixed
 * coordinates, with y growing downwards. line_chart finds the largest values, rounds both axes up
 * to a step from tick_step and maps the points into a fixed plot area; profile_figure merely
 * supplies it with two curves. toxicity_figure works apart from them, building a pie with its
 * legend to the right. Nothing is kept between calls.
 */
#include "core/documents/document_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/documents/document_parts.h"

namespace km {
namespace {

constexpr FigureColour kBlack{0, 0, 0};
constexpr FigureColour kGridGrey{190, 190, 190};
constexpr FigureColour kDangerousRed{170, 0, 0};
constexpr FigureColour kGivenBlue{0, 0, 170};

// A round step for about five intervals up to `top`.
double tick_step(double top) {
  // For top = 1200 raw is 240 and power is 100, so 2.5 is the first multiple that fits and the
  // step is 250. top must be above zero because its logarithm is taken; line_chart sees to that.
  const double raw = top / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= m * power) return m * power;
  // Mathematically raw is below 10 * power, so only rounding in log10 or pow can lead here.
  return 10 * power;
}

std::string percent_text(double share) {
  char text[32];
  std::snprintf(text, sizeof text, share < 0.1 ? "%.3f %%" : "%.1f %%", share);
  return text;
}

}  // namespace

FigureColour substance_colour(int colour_index) {
  // The run palette: 1 blue, 2 bright green, 3 black, 4 red, 5 dark teal, 6 cyan.
  switch (colour_index) {
    case 1: return {0, 0, 170};
    case 2: return {0, 252, 0};
    case 3: return {0, 0, 0};
    case 4: return {170, 0, 0};
    case 5: return {0, 100, 100};
    case 6: return {0, 170, 170};  // cyan: nitrogen monoxide, beside the dioxide's blue
    default: return {128, 128, 128};
  }
}

Figure toxicity_figure(const std::vector<ToxicityShare>& shares, const std::string& limits) {
  Figure f;
  f.caption = "Диаграмма относительной токсичности выбросов (доли Ci/ПДКi в их сумме, %, " + limits + ")";
  f.width = 460;
  // A legend row takes 24 units and the circle ends at 165: six substances still fit the least
  // height of 175, seven need 198.
  f.height = std::max(175.0, 30 + 24 * static_cast<double>(shares.size()));
  const FigurePoint centre{85, 85};
  const double radius = 80;
  double start = 0;
  for (const ToxicityShare& s : shares) {
    // A skipped share does not move start, so the drawn sectors stay adjacent and what was left
    // out shows as a gap at the end. Written as a negation, the test also drops a NaN.
    if (!(s.percent > 1)) continue;  // as on the screen: only shares above 1 %
    // One percent is 3.6 degrees, so a first share of 60 % ends at 216. The cap at 360 below
    // catches a sum that rounding carries past the full circle.
    const double end = start + 3.6 * s.percent;
    f.shapes.push_back(SectorShape{centre, radius, start, std::min(end, 360.0), s.colour});
    start = end;
  }
  for (std::size_t k = 0; k < shares.size(); ++k) {
    const double y = 30 + 24 * static_cast<double>(k);
    f.shapes.push_back(RectShape{200, y - 9, 22, 11, shares[k].colour, true});
    f.shapes.push_back(
        TextShape{{230, y}, shares[k].name + ": " + percent_text(shares[k].percent), 10, TextAnchor::Start});
  }
  return f;
}

Figure line_chart(std::string caption, const std::vector<double>& at, const std::vector<Curve>& curves,
                  const std::string& axis) {
  Figure f;
  f.caption = std::move(caption);
  f.width = 480;
  f.height = 240;
  const double left = 55, top = 25, right = 445, bottom = 195;
  double x_max = 0, c_max = 0;
  for (double x : at) x_max = std::max(x_max, x);
  for (const Curve& curve : curves)
    for (double c : curve.c) c_max = std::max(c_max, c);
  // With no points, or none above zero, the axis runs to 1; otherwise tick_step would take the
  // logarithm of zero and px or py would divide by it.
  if (!(x_max > 0)) x_max = 1;
  if (!(c_max > 0)) c_max = 1;
  const double x_step = tick_step(x_max), c_step = tick_step(c_max);
  // The axis ends on a whole step: 1200 with a step of 250 becomes 1250. Subtracting 1e-9 stops a
  // quotient a hair above a whole number from adding an empty interval.
  x_max = std::ceil(x_max / x_step - 1e-9) * x_step;
  c_max = std::ceil(c_max / c_step - 1e-9) * c_step;
  const auto px = [&](double x) { return left + (right - left) * x / x_max; };
  const auto py = [&](double c) { return bottom - (bottom - top) * c / c_max; };

  // Half a step of slack keeps the last grid line when the repeated addition lands slightly past
  // x_max.
  for (double x = 0; x <= x_max + x_step / 2; x += x_step) {
    f.shapes.push_back(LineShape{{{px(x), top}, {px(x), bottom}}, kGridGrey, 0.5, false});
    // Rounding in document_number hides the drift of that addition: 0.1 added three times is
    // labelled 0.3.
    f.shapes.push_back(TextShape{{px(x), bottom + 12}, document_number(x), 8, TextAnchor::Middle});
  }
  for (double c = 0; c <= c_max + c_step / 2; c += c_step) {
    f.shapes.push_back(LineShape{{{left, py(c)}, {right, py(c)}}, kGridGrey, 0.5, false});
    f.shapes.push_back(TextShape{{left - 4, py(c) + 3}, document_number(c), 8, TextAnchor::End});
  }
  f.shapes.push_back(LineShape{{{left, top}, {left, bottom}, {right, bottom}}, kBlack, 1, false});
  f.shapes.push_back(TextShape{{right + 12, bottom + 3}, axis + ", м", 9, TextAnchor::Start});
  f.shapes.push_back(TextShape{{left + 4, top - 10}, "C, мг/м³", 9, TextAnchor::Start});

  for (std::size_t k = 0; k < curves.size(); ++k) {
    const Curve& curve = curves[k];
    LineShape line{{}, curve.colour, 1.5, curve.dashed};
    // Stops at the shorter list, so a curve with fewer concentrations than distances is cut short
    // rather than read past its end.
    for (std::size_t i = 0; i < at.size() && i < curve.c.size(); ++i)
      line.points.push_back({px(at[i]), py(curve.c[i])});
    f.shapes.push_back(std::move(line));
    // The legend: the entries side by side under the chart.
    const double x = left + 10 + (right - left) / static_cast<double>(curves.size()) * static_cast<double>(k);
    // Three curves get slots 130 wide, with entries starting at 65, 195 and 325.
    f.shapes.push_back(LineShape{{{x, 227}, {x + 30, 227}}, curve.colour, 1.5, curve.dashed});
    f.shapes.push_back(TextShape{{x + 36, 230}, curve.name, 9, TextAnchor::Start});
  }
  return f;
}

Figure profile_figure(std::string caption, const std::vector<float>& at, const std::vector<double>& dangerous,
                      const std::vector<double>& given, const std::string& axis) {
  // line_chart takes its distances as double, so the model's floats are widened first.
  const std::vector<double> x(at.begin(), at.end());
  return line_chart(std::move(caption), x,
                    {{"при опасной скорости ветра", dangerous, kDangerousRed, false},
                     {"при заданной скорости ветра", given, kGivenBlue, true}},
                    axis);
}

}  // namespace km
