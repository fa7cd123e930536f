// A surface with a painter for the text tests, and where the ink landed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string_view>

#include "platform/painter.h"

namespace km::text_test {

inline constexpr int kBackground = 7;
inline constexpr int kInk = 4;

// Bounding box of the pixels of one colour; empty when there are none.
struct InkBox {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  int pixels = 0;
  bool empty() const { return pixels == 0; }
  int width() const { return empty() ? 0 : right - left + 1; }
  int height() const { return empty() ? 0 : bottom - top + 1; }
};

struct TextCanvas : ::testing::Test {
  std::unique_ptr<Surface> surface = std::make_unique<Surface>();
  Painter g{*surface};

  TextCanvas() { clear(); }

  void clear() {
    g.setfillstyle(SOLID_FILL, kBackground);
    g.bar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    g.setcolor(kInk);
  }
  void small_font() { g.settextstyle(kSmallText); }
  void bitmap_font(int direction = HORIZ_DIR) { g.settextstyle(DEFAULT_FONT, direction, 0); }

  // Clears, draws the text and returns where its ink is.
  InkBox draw(int x, int y, std::string_view text) {
    clear();
    g.outtextxy(x, y, text);
    return ink();
  }

  InkBox ink(int colour = kInk) const {
    InkBox box;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (surface->pixel(x, y) == colour) {
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x);
          box.top = std::min(box.top, y);
          box.bottom = std::max(box.bottom, y);
          ++box.pixels;
        }
    return box;
  }

  // Pixels neither ink nor background.
  int foreign_pixels() const {
    int n = 0;
    for (auto p : surface->pixels()) n += p != kInk && p != kBackground;
    return n;
  }
};

}  // namespace km::text_test
