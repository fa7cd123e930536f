// The question before a dispersion calculation without emission results.
#include "platform/cp866.h"
#include "shell/calc_menu.h"
#include "shell/frames.h"

namespace km {

void quest(App& app) {
  Painter& g = app.g;
  g.setfillstyle(SOLID_FILL, 5);
  g.bar(0, 330, 400, 454);  // hides both menus

  g.setfillstyle(SOLID_FILL, 7);
  g.bar(100, 140, 540, 280);
  ram_off(g, 100, 140, 540, 280, 0);
  g.setfillstyle(SOLID_FILL, 1);
  g.bar(103, 142, 537, 162);
  ram_on(g, 103, 142, 537, 162, 0);

  // Warning sign: a red disc with a white bar and dot.
  g.setfillstyle(SOLID_FILL, 4);
  g.setcolor(4);
  g.fillellipse(150, 195, 15, 15);
  g.setfillstyle(SOLID_FILL, 15);
  g.bar(149, 185, 151, 200);
  g.setfillstyle(SOLID_FILL, 15);
  g.fillellipse(150, 205, 2, 2);

  g.setcolor(15);
  g.settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
  g.outtextxy(255, 149, "ПРЕДУПРЕЖДЕНИЕ"_cp);

  g.setcolor(3);
  g.settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  g.outtextxy(200, 180, "НЕ БЫЛ ПРОИЗВЕДЕН РАСЧЕТ НА ОСНОВАНИИ КОТОРОГО "_cp);
  g.outtextxy(200, 200, "ОПРЕДЕЛЯЮТСЯ ВЕЛИЧИНЫ ВЫБРОСОВ ОКИДОВ АЗОТА "_cp);
  g.outtextxy(200, 220, "И ОКСИДОВ СЕРЫ - ( Mno2 И Mso2 )."_cp);
  g.outtextxy(200, 250, "ХОТИТЕ ПРОДОЛЖИТЬ ? ("_cp);

  g.settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
  g.outtextxy(330, 252, "Y");
  g.settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  g.outtextxy(341, 250, "/");
  g.settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
  g.outtextxy(350, 252, "N");
  g.settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  g.outtextxy(360, 250, ")");
  g.settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
}

}  // namespace km
