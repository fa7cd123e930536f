// The question before a dispersion calculation without emission results.
#include "core/text/cp866.h"
#include "platform/colours.h"
#include "shell/calc_menu.h"
#include "shell/warning_dialog.h"

namespace km {

// Only draws, without reading a key, so the caller must wait for the answer.
void draw_dispersion_question(App& app) {
  Painter& g = app.g;
  g.setfillstyle(SOLID_FILL, colours::kDesktop);
  g.bar(0, 330, 400, 454);  // hides both menus

  // Comes after the desktop bar and before the texts, because its grey and blue fills would cover
  // them.
  draw_warning_dialog(g);

  g.setcolor(colours::kWhite);
  g.settextstyle(kBitmapText);
  g.outtextxy(255, 149, "ПРЕДУПРЕЖДЕНИЕ"_cp);

  g.setcolor(colours::kText);
  g.settextstyle(kSmallText);
  g.outtextxy(200, 180, "НЕ БЫЛ ПРОИЗВЕДЕН РАСЧЕТ НА ОСНОВАНИИ КОТОРОГО "_cp);
  g.outtextxy(200, 200, "ОПРЕДЕЛЯЮТСЯ ВЕЛИЧИНЫ ВЫБРОСОВ ОКИДОВ АЗОТА "_cp);
  g.outtextxy(200, 220, "И ОКСИДОВ СЕРЫ - ( Mno2 И Mso2 )."_cp);
  g.outtextxy(200, 250, "ХОТИТЕ ПРОДОЛЖИТЬ ? ("_cp);

  // The fonts alternate within one line, so each piece has its own x; the bitmap letters start 2
  // pixels lower, at 252 against 250.
  g.settextstyle(kBitmapText);
  g.outtextxy(330, 252, "Y");
  g.settextstyle(kSmallText);
  g.outtextxy(341, 250, "/");
  g.settextstyle(kBitmapText);
  g.outtextxy(350, 252, "N");
  g.settextstyle(kSmallText);
  g.outtextxy(360, 250, ")");
  g.settextstyle(kBitmapText);
}

}  // namespace km
