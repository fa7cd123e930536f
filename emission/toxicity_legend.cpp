/*
 * Draws the pie's title and a legend of framed colour swatches with names, both taken in
 * substance-table order so that swatch and name match.
 */
#include "emission/toxicity_legend.h"

#include <string>

#include "core/results/substances.h"
#include "core/text/cp866.h"
#include "platform/colours.h"
#include "shell/frames.h"

namespace km {

void draw_toxicity_legend(Painter& g, int x1, int y1, int y2) {
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
  g.setcolor(colours::kRed);
  g.outtextxy(55, 83, "ДИАГРАММА СООТНОШЕНИЯ ВЫБРОСОВ"_cp);
  g.setcolor(colours::kText);
  for (std::size_t k = 0; k < kSubstanceCount; ++k)
    g.outtextxy(90, 300 + 20 * static_cast<int>(k), "- " + std::string(kSubstances[k].legend));

  const int q = (y2 - y1) / 3;
  for (int i = 0; i < static_cast<int>(kSubstanceCount); ++i) {
    // For y1 = 20 and y2 = 345, q is 108 and the first swatch starts at 300, level with its text;
    // another box moves only the swatches.
    const int top = static_cast<int>(y1 + 2.6 * q + 20 * i);
    const int bottom = static_cast<int>(y1 + 2.6 * q + 10 + 20 * i);
    g.setfillstyle(SOLID_FILL, kSubstances[static_cast<std::size_t>(i)].colour);
    g.bar(x1 + 25, top, x1 + 55, bottom);
    raised_frame(g, x1 + 25, top, x1 + 55, bottom, 0);
  }
}

}  // namespace km
