// Filled rectangles.
#include <algorithm>

#include "platform/fill_style.h"
#include "platform/painter.h"

namespace km {

void Painter::bar(int x1, int y1, int x2, int y2) {
  // The corners may come in either order; min and max sort them before clipping.
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  // Nothing is left off screen: x from 700 to 800 clips to left 700, right 639.
  if (left > right || top > bottom) return;
  const FillStyle style(state_.fill_pattern, state_.fill_colour);
  for (int y = top; y <= bottom; ++y) style.fill_span(surface_, y, left, right);
}

}  // namespace km
