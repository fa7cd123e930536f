// Where the map screen looks: the cursor's grid node, the zoom and the
// part of the site in view, and the metres-to-pixels transform they give.
// No drawing here. Every move ends in a fixed number of steps, whatever the
// grid's extent against the rounding of its coordinates.
#pragma once

#include "core/field_map/field_map.h"

namespace km {

// The map area of the screen, pixels inclusive.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

inline constexpr int kMaxMapZoom = 32;  // powers of two from 1

class MapScreenView {
 public:
  MapScreenView(const GridGeometry& grid, PixelBox box);

  int cursor_i() const { return i_; }
  int cursor_j() const { return j_; }
  int zoom() const { return zoom_; }
  double scale() const { return base_scale_ * zoom_; }  // pixels per metre

  // Screen position of a site point (not rounded).
  double px(double x) const { return box_.left + box_.width() / 2.0 + (x - centre_x_) * scale(); }
  double py(double y) const { return box_.top + box_.height() / 2.0 - (y - centre_y_) * scale(); }

  // Moves the cursor by whole nodes (as many as make about kCursorStepPixels
  // on screen, at least one), held on the grid; the view follows it.
  void move_cursor(int di, int dj);
  // Moves the cursor by exactly `nodes` nodes (Shift with an arrow), held on the grid.
  void move_nodes(int di, int dj, int nodes);
  void place_cursor(int i, int j);
  // Doubles or halves the zoom, keeping the cursor where it is on screen.
  void zoom_in();
  void zoom_out();

  static constexpr double kCursorStepPixels = 6;

 private:
  void keep_in_view();
  void hold_centre();

  GridGeometry grid_;
  PixelBox box_;
  double base_scale_ = 1;
  double centre_x_ = 0, centre_y_ = 0;
  int i_ = 0, j_ = 0;
  int zoom_ = 1;
};

// A screen coordinate rounded to a pixel and held within ±kFarPixels, so
// that a point far off the screen still converts to an int.
inline constexpr double kFarPixels = 1 << 20;
int screen_pixel(double position);

}  // namespace km
