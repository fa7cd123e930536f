/*
 * Holds the highlighted item as its top y and turns key codes into moves, nested calls or a
 * return. An opened item runs to its end inside the switch, after which the loop goes on with the
 * same item_y.
 */
#include "shell/main_menu_loop.h"

#include "platform/colours.h"
#include "platform/key_codes.h"
#include "shell/calc_menu.h"
#include "shell/info_window.h"
#include "shell/main_menu.h"

namespace km {
namespace {

constexpr int kFirstItem = 332;  // "СПРАВКА"
constexpr int kCalcItem = 362;   // "РАСЧЕТ"
constexpr int kHelpItem = 392;   // "ПОМОЩЬ"
constexpr int kLastItem = 422;   // "ВЫХОД"

// The calculation panel shows beside "РАСЧЕТ" only while it is highlighted.
void show_or_hide_calc_panel(App& app, int item_y) {
  if (item_y == kCalcItem) {
    draw_calculation_menu(app);
  } else {
    // Painting the area in the desktop colour works whether or not the panel was showing, so its
    // state is not tracked.
    app.g.setfillstyle(SOLID_FILL, colours::kDesktop);
    app.g.bar(181, 360, 330, 424);
  }
}

}  // namespace

void run_main_menu(App& app) {
  int item_y = kFirstItem;
  draw_main_menu(app, item_y);
  for (;;) {
    // An arrow arrives as two codes: the prefix falls to default and the second is matched on the
    // next turn.
    const int ch = app.io.read_key();
    switch (ch) {
      case keys::kDown:  // Down, P
        item_y = item_y == kLastItem ? kFirstItem : item_y + 30;
        highlight_main_menu_item(app, item_y);
        show_or_hide_calc_panel(app, item_y);
        break;
      case keys::kUp:  // Up, H
        item_y = item_y == kFirstItem ? kLastItem : item_y - 30;
        highlight_main_menu_item(app, item_y);
        show_or_hide_calc_panel(app, item_y);
        break;
      case keys::kEnter:
      case keys::kRight:  // Right, M
        if (item_y == kFirstItem)
          show_about_window(app);
        else if (item_y == kCalcItem)
          run_calculation_menu(app);
        else if (item_y == kHelpItem)
          show_help_window(app);
        else
          return;
        break;
      case keys::kEsc: return;
      default: break;
    }
  }
}

}  // namespace km
