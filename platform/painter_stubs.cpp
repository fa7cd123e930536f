// Temporary empty definitions so that everything links while the drawing
// layer is written. Each function moves out of here into its own file when
// it is implemented; this file goes when it is empty.
#include "platform/painter.h"

namespace km {

// --- drawing primitives ---
PatternRows fill_pattern_rows(int) { return {}; }
void Painter::cleardevice() { surface_.clear(0); }
void Painter::setrgbpalette(int entry, int r, int g, int b) {
  surface_.set_palette_entry(entry, {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
}
void Painter::getaspectratio(int& xasp, int& yasp) const { xasp = yasp = 10000; }
void Painter::bar(int, int, int, int) {}
void Painter::line(int, int, int, int) {}
void Painter::rectangle(int, int, int, int) {}
void Painter::ellipse(int, int, int, int, int, int) {}
void Painter::fillellipse(int, int, int, int) {}
void Painter::fillpoly(std::span<const Point>) {}
void Painter::floodfill(int, int, int) {}
int Painter::fill_colour_at(int, int) const { return fill_colour_; }

// --- text ---
void Painter::outtextxy(int, int, std::string_view) {}
int Painter::textwidth(std::string_view) const { return 0; }
int Painter::textheight(std::string_view) const { return 0; }

}  // namespace km
