/*
 * Keeps the cursor node, the view's centre in metres and the zoom in step. Cursor moves pass
 * through place_cursor, which shifts the centre when the node nears an edge, and zooming moves the
 * centre about the cursor. Both paths end in hold_centre, which limits the centre to the grid.
 */
#include "site_map/map_view.h"

#include <algorithm>
#include <cmath>

namespace km {

MapView::MapView(const GridGeometry& grid, PixelBox box) : grid_(grid), box_(box) {
  // One step replaces a zero extent, as in a grid of a single row, so the scale has no zero
  // divisor.
  const double w = std::max(grid.x_max() - grid.x0, grid.step), h = std::max(grid.y_max() - grid.y0, grid.step);
  // The smaller scale fits both ways: 434 and 412 pixels for 1000 m each give 0.412.
  base_scale_ = std::min((box.width() - 1) / w, (box.height() - 1) / h);
  centre_x_ = (grid.x0 + grid.x_max()) / 2;
  centre_y_ = (grid.y0 + grid.y_max()) / 2;
  i_ = grid.nx / 2;
  j_ = grid.ny / 2;
}

void MapView::place_cursor(int i, int j) {
  i_ = std::clamp(i, 0, std::max(grid_.nx - 1, 0));
  j_ = std::clamp(j, 0, std::max(grid_.ny - 1, 0));
  keep_in_view();
}

void MapView::move_cursor(int di, int dj) {
  // With 5 m steps at 0.412 a node is 2.06 pixels, so 6 / 2.06 rounds to 3 nodes; wide steps would
  // round to 0, hence the minimum of 1.
  const int nodes = std::max(1, static_cast<int>(std::lround(kCursorStepPixels / (grid_.step * scale()))));
  place_cursor(i_ + di * nodes, j_ + dj * nodes);
}

void MapView::zoom_in() {
  if (zoom_ >= kMaxMapZoom) return;
  const double x = grid_.x(i_), y = grid_.y(j_);
  zoom_ *= 2;
  // Halving the offset while the scale doubles leaves the cursor's pixel unchanged, unless
  // hold_centre then shifts the view.
  centre_x_ = x + (centre_x_ - x) / 2;
  centre_y_ = y + (centre_y_ - y) / 2;
  hold_centre();
}

void MapView::zoom_out() {
  if (zoom_ <= 1) return;
  const double x = grid_.x(i_), y = grid_.y(j_);
  zoom_ /= 2;
  centre_x_ = x + (centre_x_ - x) * 2;
  centre_y_ = y + (centre_y_ - y) * 2;
  hold_centre();
}

// The view shows no more beyond the grid than the whole grid at zoom 1 does.
void MapView::hold_centre() {
  const double half_w = (box_.width() - 1) / 2.0 / scale(), half_h = (box_.height() - 1) / 2.0 / scale();
  const auto hold = [](double centre, double low, double high, double half) {
    // A grid smaller than the view is centred, since the clamp limits would cross.
    if (high - low <= 2 * half) return (low + high) / 2;
    return std::clamp(centre, low + half, high - half);
  };
  centre_x_ = hold(centre_x_, grid_.x0, grid_.x_max(), half_w);
  centre_y_ = hold(centre_y_, grid_.y0, grid_.y_max(), half_h);
}

// A cursor that would leave the view takes the view with it, a quarter of
// the view at a time.
void MapView::keep_in_view() {
  const double margin = 8;
  const double step_x = box_.width() / 4.0 / scale(), step_y = box_.height() / 4.0 / scale();
  while (px(grid_.x(i_)) < box_.left + margin && centre_x_ > grid_.x0) centre_x_ -= step_x;
  while (px(grid_.x(i_)) > box_.right - margin && centre_x_ < grid_.x_max()) centre_x_ += step_x;
  while (py(grid_.y(j_)) < box_.top + margin && centre_y_ < grid_.y_max()) centre_y_ += step_y;
  while (py(grid_.y(j_)) > box_.bottom - margin && centre_y_ > grid_.y0) centre_y_ -= step_y;
  hold_centre();
}

}  // namespace km
