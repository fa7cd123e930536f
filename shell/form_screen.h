// The screen both input forms share: work panel with its title bar, the
// input panel with the column headers "ИСХОДНЫЕ ДАННЫЕ" / "ЗНАЧЕНИЯ", the
// caption button in the status bar, the context-help box and the picture
// panel. The forms differ only in the texts, widths and the picture.
#pragma once

#include <string_view>

#include "shell/app.h"

namespace km {

struct FormScreen {
  std::string_view title;  // CP866; in the title bar and in the caption button
  int title_x = 0;         // title at (title_x, 49)
  int caption_right = 0;   // caption button (60,458)-(caption_right,477)
  const char* picture = nullptr;
  int picture_x = 0, picture_y = 0;
};

// Draws the screen; leaves the small font selected, drawing colour 4.
void draw_form_screen(App& app, const FormScreen& screen);

}  // namespace km
