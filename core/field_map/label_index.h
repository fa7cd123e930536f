// Where a map's labels may go: the boxes of the symbols and labels placed
// so far, found through the cells of a uniform grid over the map area, so
// that asking whether a box is free looks at its neighbours only (a site of
// 100,000 sources would otherwise compare each label with every one before).
// The printed maps use it in points, the map screen in pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace km {

// A map labels at most this many sources; the ones beyond are drawn
// without a label and the legend says how many.
inline constexpr std::size_t kMostSourceLabels = 200;

// `Box` has left, top, right and bottom (top < bottom) and a member
// `overlaps(const Box&)`, which alone decides whether two boxes meet.
template <class Box>
class LabelIndex {
 public:
  // The map area and the side of a cell, in the boxes' unit.
  LabelIndex(double left, double top, double right, double bottom, double cell) : left_(left), top_(top), cell_(cell) {
    columns_ = cells_along(right - left);
    rows_ = cells_along(bottom - top);
    cells_.resize(columns_ * rows_);
  }

  // A box outside the area is held by the cells at its edge: whether a box
  // inside the area is free is still decided box by box.
  void add(const Box& box) {
    const Cells in = cells_of(box);
    for (std::size_t r = in.r0; r <= in.r1; ++r)
      for (std::size_t c = in.c0; c <= in.c1; ++c) cells_[r * columns_ + c].push_back(boxes_.size());
    boxes_.push_back(box);
  }

  // Whether no box added so far overlaps `box`.
  bool free(const Box& box) const {
    const Cells in = cells_of(box);
    for (std::size_t r = in.r0; r <= in.r1; ++r)
      for (std::size_t c = in.c0; c <= in.c1; ++c)
        for (std::size_t k : cells_[r * columns_ + c])
          if (box.overlaps(boxes_[k])) return false;
    return true;
  }

 private:
  // Cells beyond this per side are not made: a map area is a page or a screen.
  static constexpr double kMostCellsAlong = 4096;

  struct Cells {
    std::size_t c0, c1, r0, r1;  // inclusive
  };

  std::size_t cells_along(double length) const {
    const double n = std::ceil(length / cell_);
    return static_cast<std::size_t>(std::clamp(std::isfinite(n) ? n : 1.0, 1.0, kMostCellsAlong));
  }

  std::size_t cell_of(double offset, std::size_t count) const {
    const double n = std::floor(offset / cell_);
    return static_cast<std::size_t>(std::clamp(std::isnan(n) ? 0.0 : n, 0.0, static_cast<double>(count - 1)));
  }

  Cells cells_of(const Box& box) const {
    return {cell_of(box.left - left_, columns_), cell_of(box.right - left_, columns_), cell_of(box.top - top_, rows_),
            cell_of(box.bottom - top_, rows_)};
  }

  double left_, top_, cell_;
  std::size_t columns_ = 1, rows_ = 1;
  std::vector<Box> boxes_;
  std::vector<std::vector<std::size_t>> cells_;
};

}  // namespace km
