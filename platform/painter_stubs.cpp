// Temporary empty definitions so that everything links while the drawing
// layer is written. Each function moves out of here into its own file when
// it is implemented; this file goes when it is empty.
#include "platform/painter.h"

namespace km {

// --- text ---
void Painter::outtextxy(int, int, std::string_view) {}
int Painter::textwidth(std::string_view) const { return 0; }
int Painter::textheight(std::string_view) const { return 0; }

}  // namespace km
