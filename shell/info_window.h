// The two information windows of the main menu, "СПРАВКА" (about) and
// "ПОМОЩЬ" (help), drawn by one routine from their layout tables.
#pragma once

#include <span>
#include <string_view>

#include "core/text/placed_text.h"
#include "shell/app.h"

namespace km {

struct Box {
  int x1, y1, x2, y2;
};

struct InfoWindowLayout {
  Box window;                                   // grey, raised
  Box title_bar;                                // blue, sunken
  PlacedText title;                             // 8x8 font, white
  Box ok_button;                                // raised at rest, sunken while pressed
  PlacedText ok_label;                          // 8x8 font, colour 3
  int separator_x1, separator_x2, separator_y;  // etched line
  Box status_field;                             // sunken, in the status bar
  PlacedText status_label;                      // 8x8 font, colour 3
  int status_clear_x2;                          // the status bar is cleared (60, 458)-(this, 477) on closing
  const char* picture;                          // nullptr for none
  int picture_x, picture_y;
  Box picture_area;                   // filled grey before the picture
  std::span<const PlacedText> texts;  // small font, colour 3
  int menu_item;                      // main-menu highlight when the window closes
};

// Hides the menus, draws the window, waits for one key code, animates the
// "OK" button, removes the window and redraws the main menu.
void show_info_window(App& app, const InfoWindowLayout& layout);

void show_about_window(App& app);
void show_help_window(App& app);

}  // namespace km
