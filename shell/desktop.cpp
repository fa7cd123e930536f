/*
 * Paints the standing screen background: filled bars first, then the clock, frames and labels that
 * lie on them, since a bar drawn later would cover them. The coordinates are fixed for a 640 x 480
 * screen, and the start button's place is repeated in its pressed drawing.
 */
#include "shell/desktop.h"

#include <string>

#include "core/text/cp866.h"
#include "platform/colours.h"
#include "shell/frames.h"

namespace km {
// Fills no background itself; in draw_desktop the grey status bar has just been painted under it.
void draw_clock(Painter& g, TimeOfDay time) {
  g.settextstyle(kBitmapText);
  g.setcolor(colours::kText);
  g.outtextxy(580, 465, std::to_string(time.hour));
  g.outtextxy(598, 465, ":");
  if (time.minute < 10) {
    g.outtextxy(610, 465, "0");
    g.outtextxy(620, 465, std::to_string(time.minute));
  } else {
    g.outtextxy(610, 465, std::to_string(time.minute));
  }
}

void draw_desktop(App& app) {
  Painter& g = app.g;
  g.solid_bar(0, 26, 640, 454, colours::kDesktop);  // work area
  g.solid_bar(0, 455, 640, 480, colours::kGrey);    // status bar
  g.solid_bar(0, 0, 640, 25, colours::kGrey);       // top bar
  draw_clock(g, app.io.time_of_day());
  raised_frame(g, 0, 455, 640, 480, 0);
  raised_frame(g, 3, 458, 55, 477, 0);  // start button
  raised_frame(g, 0, 0, 640, 25, 0);
  sunken_frame(g, 570, 458, 637, 477, 0);  // clock field

  g.settextstyle(kBitmapText);
  g.setcolor(colours::kRed);
  g.outtextxy(220, 10, "КАРМИТАС"_cp);
  g.settextstyle(kSmallText);
  g.setcolor(colours::kText);
  g.outtextxy(300, 8, "ВЕРСИЯ 1.00"_cp);
  g.settextstyle(kBitmapText);
  g.outtextxy(14, 465, "ПУСК"_cp);
}

void press_start_button(Painter& g) {
  sunken_frame(g, 3, 458, 55, 477, 0);
  dotted_frame(g, 5, 460, 53, 475);
  // Same place as in draw_desktop, so the red label falls on the dark one.
  g.setcolor(colours::kRed);
  g.settextstyle(kBitmapText);
  g.outtextxy(14, 465, "ПУСК"_cp);
}

}  // namespace km
