// Where the 640x480 picture goes in a window or on a screen of a given size:
// the largest whole multiple that fits, centred, the rest black. Below one
// multiple the picture is shrunk to fit, keeping its shape.
#pragma once

#include <algorithm>

#include "platform/surface.h"

namespace km {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// The largest whole scale at which the picture fits in width x height (0 if
// none does).
inline int whole_scale_within(int width, int height) {
  return std::max(0, std::min(width / kScreenWidth, height / kScreenHeight));
}

inline PixelRect letterbox(int width, int height) {
  int w = 0, h = 0;
  if (const int scale = whole_scale_within(width, height); scale > 0) {
    w = kScreenWidth * scale;
    h = kScreenHeight * scale;
  } else if (width * kScreenHeight <= height * kScreenWidth) {
    w = width;
    h = width * kScreenHeight / kScreenWidth;
  } else {
    h = height;
    w = height * kScreenWidth / kScreenHeight;
  }
  return {(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace km
