/*
 * Paints the main menu panel and its highlight, which is told apart only by the item's top y.
 * Fills come first because each bar covers what lies under it, and later moves change the frames
 * alone.
 */
#include "shell/main_menu.h"

#include "core/text/cp866.h"
#include "platform/colours.h"
#include "shell/frames.h"
#include "shell/picture_names.h"

namespace km {
namespace {

// The program's label in the menu strip, read upwards: 7 characters.
constexpr auto kStripLabel = "КАРМИТ."_cp;
static_assert(kStripLabel.view().size() == 7);

}  // namespace

void draw_main_menu_labels(App& app) {
  Painter& g = app.g;
  g.settextstyle(kBitmapText);
  g.setcolor(colours::kText);
  g.outtextxy(70, 344, "СПРАВКА"_cp);
  g.outtextxy(70, 374, "РАСЧЕТ   \x10"_cp);
  g.outtextxy(70, 404, "ПОМОЩЬ"_cp);
  g.outtextxy(70, 434, "ВЫХОД"_cp);
}

void draw_main_menu(App& app, int item_y) {
  Painter& g = app.g;
  g.setfillstyle(SOLID_FILL, colours::kGrey);
  g.bar(0, 330, 180, 454);
  raised_frame(g, 0, 330, 180, 454, 0);
  draw_main_menu_labels(app);
  app.picture(kMainMenuPicture, 35, 340);
  g.setfillstyle(SOLID_FILL, colours::kBlue);
  g.bar(2, 332, 22, 452);
  sunken_frame(g, 24, item_y, 178, item_y + 30, 0);
  g.setcolor(colours::kWhite);
  g.settextstyle(kUpwardText);
  g.outtextxy(17, 365, kStripLabel);
}

void highlight_main_menu_item(App& app, int b1) {
  // Clears the frame at all four item tops, 332, 362, 392 and 422, so the caller need not know
  // where the highlight was.
  for (int k = 0; k < 4; ++k) erase_frame(app.g, 24, 332 + 30 * k, 178, 362 + 30 * k, 1);
  sunken_frame(app.g, 25, b1, 178, b1 + 30, 0);
}

}  // namespace km
