// Sketches of the screens the pictures appear on, only for previews: the
// desktop, the menu panels, the about window and the calculation screens.
#include "pictures/preview.h"

#include <string_view>

#include "pictures/art.h"
#include "platform/png_writer.h"

namespace km::pictures {
namespace {

// Swapping the two edge colours, 3 and 15, is all that turns a raised frame into a sunken one.
void frame(Painter& g, int x1, int y1, int x2, int y2, bool sunken) {
  raised(g, x1, y1, x2, y2, sunken ? 3 : 15, sunken ? 15 : 3);
}

void desktop(Painter& g) {
  solid_bar(g, 0, 0, 640, 25, 7);
  frame(g, 0, 0, 639, 25, false);
  solid_bar(g, 0, 26, 640, 454, 5);
  solid_bar(g, 0, 455, 640, 480, 7);
  frame(g, 0, 455, 639, 479, false);
  text(g, 220, 10, "КАРМИТАС", 4);
}

// Labels sit 30 pixels apart: k = 1 gives y = 374, and the last, k = 3, gives 434, still above the
// panel's bottom edge at 454.
void main_menu(Painter& g) {
  solid_bar(g, 0, 330, 180, 454, 7);
  frame(g, 0, 330, 180, 454, false);
  const char* labels[] = {"СПРАВКА", "РАСЧЕТ   \x10", "ПОМОЩЬ", "ВЫХОД"};
  for (int k = 0; k < 4; ++k) text(g, 70, 344 + 30 * k, labels[k], 3);
}

// Starts one pixel right of the main menu; its rows at 374 and 404 line up with that menu's second
// and third labels. The frame is left to write_preview, which draws it after the picture.
void calc_menu(Painter& g) {
  solid_bar(g, 181, 360, 330, 424, 7);
  text(g, 218, 374, "ВЫБРОСОВ", 3);
  text(g, 218, 404, "PАССЕИВАНИЯ", 3);
}

void about_window(Painter& g) {
  solid_bar(g, 100, 80, 540, 380, 7);
  frame(g, 100, 80, 540, 380, false);
  solid_bar(g, 103, 82, 537, 102, 1);
  text(g, 285, 89, "СПРАВКА", 15);
  solid_bar(g, 115, 115, 230, 305, 7);
}

// Kept apart from about_window because these lines go on after the picture, which could otherwise
// cover them.
void about_texts(Painter& g) {
  text(g, 350, 125, "ВЕРСИЯ 1.00", 3, SMALL_FONT, 4);
  text(g, 235, 160, "ПРОГРАММА ДЛЯ РАСЧЕТА СОДЕРЖАНИЯ ВРЕДНЫХ", 3, SMALL_FONT, 4);
  text(g, 160, 235, "КАРМИТАС - РАСЧЕТ ВЫБРОСОВ И РАССЕИВАНИЯ", 3, SMALL_FONT, 4);
  text(g, 160, 270, "СВОБОДНАЯ ПРОГРАММА С ОТКРЫТЫМИ ТЕКСТАМИ,", 3, SMALL_FONT, 4);
}

// The white panel on the left is filled before its sunken frame, so the edge stays on top.
void work_panel(Painter& g, std::string_view title) {
  solid_bar(g, 15, 40, 625, 440, 7);
  frame(g, 15, 40, 625, 440, false);
  solid_bar(g, 18, 42, 622, 62, 1);
  text(g, 250, 49, title, 15);
  frame(g, 280, 77, 610, 425, true);
  solid_bar(g, 30, 78, 263, 423, 15);
  frame(g, 30, 78, 265, 425, true);
}

}  // namespace

// Order matters: sketch, then picture, then whatever must lie over it. An unknown name gets the
// bare desktop. Returns false if the PNG can't be written.
bool write_preview(const PictureRecipe& recipe, const IndexedImage& image, const std::string& png_path) {
  Surface surface;
  Painter g(surface);
  for (int i = 0; i < 16; ++i) surface.set_palette_entry(i, recipe.palette[static_cast<std::size_t>(i)]);
  const std::string_view name = recipe.name;
  if (name != "ruvo.pbr") desktop(g);
  if (name == "1.pbr" || name == "2.pbr") main_menu(g);
  if (name == "2.pbr") calc_menu(g);
  if (name == "3.pbr") about_window(g);
  if (name == "4.pbr") work_panel(g, "РАСЧЕТ ВЫБРОСОВ");
  if (name == "5.pbr") work_panel(g, "РАСЧЕТ РАССЕИВАНИЯ ВЫБРОСОВ");
  blit_indexed(surface, image, recipe.x, recipe.y);
  // The sunken frame spans y 362 to 392, around the second label at 374, so that item looks
  // pressed.
  if (name == "1.pbr") {
    solid_bar(g, 2, 332, 22, 452, 1);
    frame(g, 24, 362, 178, 392, true);
  }
  if (name == "2.pbr") {
    frame(g, 181, 360, 330, 424, false);
    frame(g, 183, 392, 328, 422, true);
  }
  if (name == "3.pbr") about_texts(g);
  return write_png(png_path, surface).ok();
}

}  // namespace km::pictures
