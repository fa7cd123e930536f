// The exploded pie: sectors back to front with their percent labels.
#include <cmath>
#include <string>

#include "charts/pie_chart.h"
#include "platform/colours.h"

namespace km {

void draw_pie_chart(Painter& g, const float* k, int n, int x1, int y1, int x2, int y2, std::int16_t* colours,
                    int outline_colour, int when) {
  g.settextstyle(kSmallText);
  int xasp = 1, yasp = 1;
  g.getaspectratio(xasp, yasp);
  // A zero yasp falls back to square pixels instead of dividing by zero.
  const double AspectRatio = yasp != 0 ? static_cast<double>(xasp) / yasp : 1.0;

  const PieLayout pie = pie_layout(k, n, x1, y1, x2, y2, colours, AspectRatio);
  // In a box 156 pixels wide or less the labels keep the justification already set on the painter.
  if (x2 - x1 > 156) g.settextjustify(CENTER_TEXT, TOP_TEXT);

  g.setlinestyle(SOLID_LINE, 0, 1);
  for (std::size_t i = 0; i < pie.sectors.size(); ++i) {
    const PieSector& s = pie.sectors[i];
    // Overwriting in place is fine: pie_layout has already copied each colour into its sector.
    if (colours != nullptr) colours[i] = s.colour;  // the caller sees the drawing order
    const SectorAnchors a = draw_pie_sector(g, s.start, s.end, s.X, s.Y, s.colour, outline_colour, pie.rad, 3);
    // The share is cut, not rounded: 33.9 prints as 33, so the labels may add up to less than 100.
    const std::string number = std::to_string(static_cast<int>(s.share));
    // Two or more digits need more room before the percent sign.
    const int percent_offset = std::floor(s.share) > 9 ? 13 : 9;
    g.setcolor(colours::kText);
    const int lx = when == 1 ? a.inside_x : a.outside_x;
    const int ly = when == 1 ? a.inside_y : a.outside_y;
    g.outtextxy(lx, ly, number);
    g.outtextxy(lx + percent_offset - 2, ly, "%");
  }

  g.settextjustify(LEFT_TEXT, TOP_TEXT);
}

}  // namespace km
