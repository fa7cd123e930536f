/*
 * Draws the fixed parts of a warning dialog; only the window's lower edge follows bottom, while
 * title bar and sign keep their places.
 */
#include "shell/warning_dialog.h"

#include "platform/colours.h"
#include "shell/frames.h"

namespace km {

void draw_warning_dialog(Painter& g, int bottom) {
  g.setfillstyle(SOLID_FILL, colours::kGrey);
  g.bar(100, 140, 540, bottom);
  raised_frame(g, 100, 140, 540, bottom, 0);
  g.setfillstyle(SOLID_FILL, colours::kBlue);
  g.bar(103, 142, 537, 162);
  sunken_frame(g, 103, 142, 537, 162, 0);

  // Warning sign: a red disc with a white bar and dot.
  g.setfillstyle(SOLID_FILL, colours::kRed);
  // The ellipse's outline takes the drawing colour and its inside the fill colour, so both are
  // set.
  g.setcolor(colours::kRed);
  g.fillellipse(150, 195, 15, 15);
  g.setfillstyle(SOLID_FILL, colours::kWhite);
  g.bar(149, 185, 151, 200);
  g.setfillstyle(SOLID_FILL, colours::kWhite);
  g.fillellipse(150, 205, 2, 2);
}

}  // namespace km
