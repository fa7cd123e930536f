#include "emission/results_screen.h"

#include <algorithm>

#include "charts/pie_chart.h"
#include "emission/results_layout.h"
#include "emission/toxicity_legend.h"
#include "emission/toxicity_sectors.h"
#include "platform/colours.h"
#include "shell/frames.h"

namespace km {
namespace {

// Where text of the panel ends at the latest: its sunken frame stands at
// x = 610, and a stroked glyph may reach one pixel past its advance.
constexpr int kTextEnd = 609;

}  // namespace

void draw_results_screen(App& app, const EmissionResults& res) {
  Painter& g = app.g;
  g.setfillstyle(SOLID_FILL, colours::kGrey);
  g.bar(18, 65, 622, 437);

  sunken_frame(g, 280, 77, 610, 425, 0);
  raised_frame(g, 281, 78, 470, 98, 0);
  raised_frame(g, 471, 78, 545, 98, 0);
  raised_frame(g, 546, 78, 609, 98, 0);
  raised_frame(g, 281, 255, 470, 275, 0);
  raised_frame(g, 471, 255, 545, 275, 0);
  raised_frame(g, 546, 255, 609, 275, 0);

  g.settextstyle(kSmallText);
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
  for (const PlacedString& t : results_texts(res)) {
    // The widest numbers of the last column (four digits and an exponent)
    // are a few pixels wider than it: they end at the panel's edge instead.
    g.setcolor(t.colour);
    g.outtextxy(std::min(t.x, kTextEnd - g.textwidth(t.text)), t.y, t.text);
  }
  g.setcolor(colours::kText);

  ToxicitySectors sectors = toxicity_sectors(res.ground.Ci);
  draw_pie_chart(g, sectors.shares.data(), sectors.n, 25, 20, 270, 345, sectors.colours.data(), colours::kWhite, 0);
  draw_toxicity_legend(g, 25, 20, 345);

  g.settextstyle(kBitmapText);
}

}  // namespace km
