/*
 * Builds frames from four filled bars or four lines, the look depending only on which colour goes
 * to which side. The painter's fill, line and colour settings are left changed, so callers set
 * their own before drawing on.
 */
#include "shell/frames.h"

#include "platform/colours.h"

namespace km {
namespace {

// Four edge bars, left, top, bottom, right; each bar sets its own solid fill.
void edge_bars(Painter& g, int a1, int b1, int a2, int b2, int h, int light, int dark) {
  // With h = 0 on (10, 10)-(20, 20) each bar is one pixel thick, and the bottom-left and top-right
  // corner pixels end in the dark colour.
  g.setfillstyle(SOLID_FILL, light);
  g.bar(a1, b1, a1 + h, b2);
  g.setfillstyle(SOLID_FILL, light);
  g.bar(a1, b1, a2, b1 + h);
  g.setfillstyle(SOLID_FILL, dark);
  g.bar(a1 + h, b2 - h, a2, b2);
  g.setfillstyle(SOLID_FILL, dark);
  g.bar(a2 - h, b1 + h, a2, b2);
}

// The rectangle as four lines: top, left, bottom, right.
void four_lines(Painter& g, int a1, int b1, int a2, int b2) {
  g.line(a1, b1, a2, b1);
  g.line(a1, b1, a1, b2);
  g.line(a1, b2, a2, b2);
  g.line(a2, b1, a2, b2);
}

}  // namespace

void raised_frame(Painter& g, int a1, int b1, int a2, int b2, int h) {
  edge_bars(g, a1, b1, a2, b2, h, colours::kWhite, colours::kText);
}

void sunken_frame(Painter& g, int a1, int b1, int a2, int b2, int h) {
  edge_bars(g, a1, b1, a2, b2, h, colours::kText, colours::kWhite);
}

void erase_frame(Painter& g, int a1, int b1, int a2, int b2, int h) {
  edge_bars(g, a1, b1, a2, b2, h, colours::kGrey, colours::kGrey);
}

void etched_frame(Painter& g, int a1, int b1, int a2, int b2) {
  g.setlinestyle(SOLID_LINE, 0, 1);
  // White goes first, one pixel right and down, so the grey lines stay whole where both cross.
  // With b1 == b2 the frame shrinks to a separator, a grey line over a white one.
  g.setcolor(colours::kWhite);
  four_lines(g, a1 + 1, b1 + 1, a2 + 1, b2 + 1);
  g.setcolor(colours::kDarkGrey);
  four_lines(g, a1, b1, a2, b2);
}

void dotted_frame(Painter& g, int a1, int b1, int a2, int b2) {
  g.setlinestyle(DOTTED_LINE, 0, 2);
  g.setcolor(colours::kDarkGrey);
  four_lines(g, a1, b1, a2, b2);
}

}  // namespace km
