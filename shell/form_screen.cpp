/*
 * Paints the fixed background of an input form from back to front: the work panel, the title bar,
 * the input panel with its headers, the help box and the picture. Later parts lie on top of
 * earlier ones, so the order of the calls matters.
 */
#include "shell/form_screen.h"

#include "core/text/cp866.h"
#include "platform/colours.h"
#include "shell/frames.h"

namespace km {

void draw_form_screen(App& app, const FormScreen& s) {
  Painter& g = app.g;
  g.setfillstyle(SOLID_FILL, colours::kDesktop);
  g.bar(0, 330, 400, 454);  // removes the main menu and the calculation menu

  g.setfillstyle(SOLID_FILL, colours::kGrey);
  g.bar(15, 40, 625, 440);
  g.settextstyle(kBitmapText);
  raised_frame(g, 15, 40, 625, 440, 0);  // work panel

  // The frame calls leave their own fill style behind, so each bar after a frame sets its colour
  // again.
  g.setfillstyle(SOLID_FILL, colours::kBlue);
  g.bar(18, 42, 622, 62);
  sunken_frame(g, 18, 42, 622, 62, 0);  // title bar

  sunken_frame(g, 280, 77, 610, 425, 0);  // input panel
  raised_frame(g, 281, 78, 520, 98, 0);   // column headers
  raised_frame(g, 521, 78, 609, 98, 0);

  g.setcolor(colours::kText);
  sunken_frame(g, 60, 458, s.caption_right, 477, 0);  // caption button
  g.outtextxy(75, 465, s.title);

  g.setcolor(colours::kWhite);
  g.outtextxy(s.title_x, 49, s.title);

  g.settextstyle(kSmallText);
  g.setcolor(colours::kText);
  g.outtextxy(300, 83, "ИСХОДНЫЕ ДАННЫЕ"_cp);
  g.outtextxy(540, 83, "ЗНАЧЕНИЯ"_cp);

  g.setlinestyle(SOLID_LINE, 0, 1);
  g.setcolor(colours::kRed);
  g.rectangle(290, 340, 600, 415);  // help box
  g.setfillstyle(SOLID_FILL, colours::kGrey);
  // Blanks a piece of the rectangle's top edge at y = 340, so the caption stands in a gap of the
  // red line.
  g.bar(465, 335, 590, 345);
  g.outtextxy(473, 335, "КОНТЕКСТНАЯ СПРАВКА"_cp);

  g.setfillstyle(SOLID_FILL, colours::kWhite);
  g.bar(30, 78, 263, 423);
  sunken_frame(g, 30, 78, 265, 425, 0);  // picture panel
  app.picture(s.picture, s.picture_x, s.picture_y);
}

}  // namespace km
