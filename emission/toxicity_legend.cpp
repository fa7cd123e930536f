#include "emission/toxicity_legend.h"

#include "core/text/cp866.h"
#include "shell/frames.h"
#include "platform/colours.h"

namespace km {

void draw_toxicity_legend(Painter& g, int x1, int y1, int y2) {
  g.settextjustify(LEFT_TEXT, TOP_TEXT);
  g.setcolor(colours::kRed);
  g.outtextxy(55, 83, "ДИАГРАММА СООТНОШЕНИЯ ВЫБРОСОВ"_cp);
  g.setcolor(colours::kText);
  g.outtextxy(90, 300, "- ОКСИДЫ АЗОТА"_cp);
  g.outtextxy(90, 320, "- ОКСИДЫ СЕРЫ"_cp);
  g.outtextxy(90, 340, "- ЗОЛОВЫЕ ЧАСТИЦЫ"_cp);
  g.outtextxy(90, 360, "- ОКСИД УГЛЕРОДА"_cp);
  g.outtextxy(90, 380, "- ПЕНТАОКСИД ВАНАДИЯ"_cp);

  const int q = (y2 - y1) / 3;
  for (int i = 0; i < 5; ++i) {
    const int top = static_cast<int>(y1 + 2.6 * q + 20 * i);
    const int bottom = static_cast<int>(y1 + 2.6 * q + 10 + 20 * i);
    g.setfillstyle(SOLID_FILL, i + 1);
    g.bar(x1 + 25, top, x1 + 55, bottom);
    raised_frame(g, x1 + 25, top, x1 + 55, bottom, 0);
  }
}

}  // namespace km
