// Whole-device operations of the Painter: clearing, palette, aspect ratio.
#include "platform/painter.h"

namespace km {

void Painter::cleardevice() { surface_.clear(0); }

// Pixels hold palette indices, so a changed entry shows at once everywhere
// the index is used, also in pixels drawn before the change.
void Painter::setrgbpalette(int entry, int r, int g, int b) {
  surface_.set_palette_entry(entry & 15, {static_cast<std::uint8_t>(r & 63), static_cast<std::uint8_t>(g & 63),
                                          static_cast<std::uint8_t>(b & 63)});
}

// 640x480 has square pixels.
void Painter::getaspectratio(int& xasp, int& yasp) const { xasp = yasp = 10000; }

}  // namespace km
