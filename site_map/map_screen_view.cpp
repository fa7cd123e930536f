#include "site_map/map_screen_view.h"

#include <algorithm>
#include <cmath>

namespace km {
namespace {

// The number of whole steps of `step` that cover `distance`, none for a
// distance that is not positive (or not a number) and at most `most`.
double steps_to_cover(double distance, double step, double most) {
  if (!(distance > 0) || !(step > 0) || !(most > 0)) return 0;
  return std::min(std::ceil(distance / step), std::ceil(most));
}

}  // namespace

int screen_pixel(double position) {
  if (!(position > -kFarPixels)) return static_cast<int>(-kFarPixels);
  if (!(position < kFarPixels)) return static_cast<int>(kFarPixels);
  return static_cast<int>(std::lround(position));
}

MapScreenView::MapScreenView(const GridGeometry& grid, PixelBox box) : grid_(grid), box_(box) {
  const double w = std::max(grid.x_max() - grid.x0, grid.step), h = std::max(grid.y_max() - grid.y0, grid.step);
  base_scale_ = std::min((box.width() - 1) / w, (box.height() - 1) / h);
  centre_x_ = (grid.x0 + grid.x_max()) / 2;
  centre_y_ = (grid.y0 + grid.y_max()) / 2;
  i_ = grid.nx / 2;
  j_ = grid.ny / 2;
}

void MapScreenView::place_cursor(int i, int j) {
  i_ = std::clamp(i, 0, std::max(grid_.nx - 1, 0));
  j_ = std::clamp(j, 0, std::max(grid_.ny - 1, 0));
  keep_in_view();
}

void MapScreenView::move_cursor(int di, int dj) {
  // In doubles: a node far below a pixel asks for more nodes than an int holds.
  const double longest = std::max(grid_.nx, grid_.ny);
  const double wanted = std::round(kCursorStepPixels / (grid_.step * scale()));
  const double nodes = std::clamp(std::isfinite(wanted) ? wanted : longest, 1.0, std::max(longest, 1.0));
  const auto moved = [&](int at, int by, int count) {
    return static_cast<int>(std::clamp(at + by * nodes, 0.0, std::max(count - 1.0, 0.0)));
  };
  place_cursor(moved(i_, di, grid_.nx), moved(j_, dj, grid_.ny));
}

void MapScreenView::move_nodes(int di, int dj, int nodes) {
  const auto moved = [&](int at, int by) { return static_cast<int>(std::clamp(at + double(by) * nodes, -1.0, 1e9)); };
  place_cursor(moved(i_, di), moved(j_, dj));
}

void MapScreenView::zoom_in() {
  if (zoom_ >= kMaxMapZoom) return;
  const double x = grid_.x(i_), y = grid_.y(j_);
  zoom_ *= 2;
  centre_x_ = x + (centre_x_ - x) / 2;
  centre_y_ = y + (centre_y_ - y) / 2;
  hold_centre();
}

void MapScreenView::zoom_out() {
  if (zoom_ <= 1) return;
  const double x = grid_.x(i_), y = grid_.y(j_);
  zoom_ /= 2;
  centre_x_ = x + (centre_x_ - x) * 2;
  centre_y_ = y + (centre_y_ - y) * 2;
  hold_centre();
}

// The view shows no more beyond the grid than the whole grid at zoom 1 does.
void MapScreenView::hold_centre() {
  const double half_w = (box_.width() - 1) / 2.0 / scale(), half_h = (box_.height() - 1) / 2.0 / scale();
  const auto hold = [](double centre, double low, double high, double half) {
    if (high - low <= 2 * half) return (low + high) / 2;
    return std::clamp(centre, low + half, high - half);
  };
  centre_x_ = hold(centre_x_, grid_.x0, grid_.x_max(), half_w);
  centre_y_ = hold(centre_y_, grid_.y0, grid_.y_max(), half_h);
}

// A cursor that would leave the view takes the view with it, a quarter of
// the view at a time, never past the grid's edge. The steps are counted,
// not walked: a quarter of the view can be below the rounding of the
// coordinates, where adding it changes nothing.
void MapScreenView::keep_in_view() {
  const double margin = 8;
  const double quarter_w = box_.width() / 4.0, quarter_h = box_.height() / 4.0;
  const double step_x = quarter_w / scale(), step_y = quarter_h / scale();
  const double x = px(grid_.x(i_)), y = py(grid_.y(j_));
  // Each step moves the cursor a quarter of the view on screen; the view
  // moves while its centre is inside the grid.
  const double west = steps_to_cover(box_.left + margin - x, quarter_w, (centre_x_ - grid_.x0) / step_x);
  const double east = steps_to_cover(x - (box_.right - margin), quarter_w, (grid_.x_max() - centre_x_) / step_x);
  const double north = steps_to_cover(box_.top + margin - y, quarter_h, (grid_.y_max() - centre_y_) / step_y);
  const double south = steps_to_cover(y - (box_.bottom - margin), quarter_h, (centre_y_ - grid_.y0) / step_y);
  centre_x_ += (east - west) * step_x;
  centre_y_ += (north - south) * step_y;
  hold_centre();
}

}  // namespace km
