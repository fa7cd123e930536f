/*
 * Draws the two-item calculation menu and turns keys into calls of the calculations wired into the
 * App. The highlighted item is kept as the y coordinate of its frame, in a local of the key loop,
 * so drawing and choosing share one number. Functions called from the loop cannot change that
 * number, so one that redraws the menu has to highlight the item the loop still holds. The loop
 * expects the panel to be drawn already.
 */
#include "shell/calc_menu.h"

#include "core/text/cp866.h"
#include "platform/colours.h"
#include "platform/key_codes.h"
#include "shell/frames.h"
#include "shell/main_menu.h"
#include "shell/picture_names.h"

namespace km {
namespace {

constexpr int kCalcMenuItem = 362;    // "РАСЧЕТ" of the main menu
constexpr int kEmissionItem = 362;    // "ВЫБРОСОВ"
constexpr int kDispersionItem = 392;  // "PАССЕИВАНИЯ"

void run_if_set(App& app, const Screen& calculation) {
  if (calculation) calculation(app);
}

// Before any emission results the dispersion calculation is started only on "y"/"Y".
void open_dispersion(App& app) {
  if (app.state.emission_done != 0) {
    run_if_set(app, app.calc.dispersion);
    return;
  }
  draw_dispersion_question(app);
  const int answer = app.io.read_key();
  // Wipes the status strip and the work area for either answer, before a calculation or the menu
  // draws there.
  app.g.setfillstyle(SOLID_FILL, colours::kGrey);
  app.g.bar(60, 458, 250, 477);
  app.g.setfillstyle(SOLID_FILL, colours::kDesktop);
  app.g.bar(80, 60, 560, 420);
  if (answer == 'y' || answer == 'Y') {
    run_if_set(app, app.calc.dispersion);
  } else {
    // The wipe took most of the panel with it, so both menus are drawn again.
    back_to_calculation_menu(app, CalculationItem::Dispersion);
  }
}

}  // namespace

void draw_calculation_menu(App& app) {
  Painter& g = app.g;
  g.setfillstyle(SOLID_FILL, colours::kGrey);
  g.bar(181, 360, 330, 424);
  app.picture(kCalcMenuPicture, 188, 367);
  raised_frame(g, 181, 360, 330, 424, 0);
  g.setcolor(colours::kText);
  g.settextstyle(kBitmapText);
  g.outtextxy(218, 374, "ВЫБРОСОВ"_cp);
  g.outtextxy(218, 404, "PАССЕИВАНИЯ"_cp);  // the first letter is the Latin P
}

void back_to_calculation_menu(App& app, CalculationItem item) {
  const int y = item == CalculationItem::Emission ? kEmissionItem : kDispersionItem;
  draw_main_menu(app, kCalcMenuItem);
  draw_calculation_menu(app);
  sunken_frame(app.g, 183, y, 328, y + 30, 0);
}

void highlight_calculation_item(App& app, int b1) {
  // The old highlight is not remembered, so both frames are erased before the new one is drawn.
  erase_frame(app.g, 183, kEmissionItem, 328, kEmissionItem + 30, 1);
  erase_frame(app.g, 183, kDispersionItem, 328, kDispersionItem + 30, 1);
  sunken_frame(app.g, 183, b1, 328, b1 + 30, 0);
}

void run_calculation_menu(App& app) {
  int item_y = kEmissionItem;
  sunken_frame(app.g, 183, kEmissionItem, 328, kEmissionItem + 30, 0);
  for (;;) {
    const int ch = app.io.read_key();
    switch (ch) {
      case keys::kDown:  // Down, P
        // Wraps round: from 362 Down gives 392, and from 392 it returns to 362.
        item_y = item_y == kDispersionItem ? kEmissionItem : item_y + 30;
        highlight_calculation_item(app, item_y);
        break;
      case keys::kUp:  // Up, H
        item_y = item_y == kEmissionItem ? kDispersionItem : item_y - 30;
        highlight_calculation_item(app, item_y);
        break;
      case keys::kEsc:
      case keys::kLeft:  // Left, K
        erase_frame(app.g, 183, kEmissionItem, 328, kEmissionItem + 30, 1);
        erase_frame(app.g, 183, kDispersionItem, 328, kDispersionItem + 30, 1);
        return;
      case keys::kEnter:
        if (item_y == kEmissionItem)
          run_if_set(app, app.calc.emission);
        else
          open_dispersion(app);
        break;
      // An arrow's first code lands here and is ignored; its second code then selects the case.
      default: break;
    }
  }
}

}  // namespace km
