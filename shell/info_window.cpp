/*
 * Shows a modal information window described by a layout: it paints over the menu area, draws the
 * window, waits for a key, plays a press of the OK button and brings the main menu back. The font
 * and colour set before each put() decide how its text looks.
 */
#include "shell/info_window.h"

#include "platform/colours.h"
#include "shell/frames.h"
#include "shell/main_menu.h"

namespace km {
namespace {

void fill(Painter& g, const Box& b, int colour) { g.solid_bar(b.x1, b.y1, b.x2, b.y2, colour); }

// Uses the colour now set in the painter, not the one in t.
void put(Painter& g, const PlacedText& t) { g.outtextxy(t.x, t.y, t.text); }

}  // namespace

void show_info_window(App& app, const InfoWindowLayout& w) {
  Painter& g = app.g;
  fill(g, {0, 330, 400, 454}, colours::kDesktop);  // hides the main menu and the calculation panel

  fill(g, w.window, colours::kGrey);
  g.settextstyle(kBitmapText);
  raised_frame(g, w.window.x1, w.window.y1, w.window.x2, w.window.y2, 0);
  fill(g, w.title_bar, colours::kBlue);
  sunken_frame(g, w.title_bar.x1, w.title_bar.y1, w.title_bar.x2, w.title_bar.y2, 0);
  raised_frame(g, w.ok_button.x1, w.ok_button.y1, w.ok_button.x2, w.ok_button.y2, 0);
  etched_frame(g, w.separator_x1, w.separator_y, w.separator_x2, w.separator_y);

  if (w.picture != nullptr) {
    fill(g, w.picture_area, colours::kGrey);
    app.picture(w.picture, w.picture_x, w.picture_y);
  }

  g.setcolor(colours::kText);
  sunken_frame(g, w.status_field.x1, w.status_field.y1, w.status_field.x2, w.status_field.y2, 0);
  put(g, w.status_label);
  g.setcolor(colours::kWhite);
  put(g, w.title);
  g.setcolor(colours::kText);
  put(g, w.ok_label);

  g.settextstyle(kSmallText);
  for (const PlacedText& t : w.texts) put(g, t);
  g.settextstyle(kBitmapText);

  app.io.read_key();  // any key; an arrow's second code then acts in the main menu

  // Any key presses the button: sunken for 200 ms, then raised for 100 ms before the window goes.
  sunken_frame(g, w.ok_button.x1, w.ok_button.y1, w.ok_button.x2, w.ok_button.y2, 0);
  app.io.wait_ms(200);
  raised_frame(g, w.ok_button.x1, w.ok_button.y1, w.ok_button.x2, w.ok_button.y2, 0);
  app.io.wait_ms(100);

  // The left edge is fixed at 60, so a layout's status field must start there to be erased whole.
  fill(g, {60, 458, w.status_clear_x2, 477}, colours::kGrey);
  fill(g, w.window, colours::kDesktop);
  // Comes last because the window's area can overlap the menu's, and the fill above would wipe it.
  draw_main_menu(app, w.menu_item);
}

}  // namespace km
