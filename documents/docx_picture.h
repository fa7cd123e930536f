// A document's drawing as a picture of a Word file: a PNG drawn with cairo
// (documents/pdf_figure.h) and the inline drawing that shows it.
#pragma once

#include <string>
#include <string_view>

#include "core/documents/figure.h"
#include "core/result.h"

namespace km {

// `f` on white at kPictureScale pixels a point, at most kPicturePixels a side.
inline constexpr double kPictureScale = 2;  // 144 pixels an inch
inline constexpr double kPicturePixels = 8000;
Result<std::string> figure_png(const Figure& f);

// The <w:drawing> of picture number `n` (its relationship `id`), `width`
// by `height` points, described by `text`.
std::string picture_drawing(std::string_view id, int n, std::string_view text, double width, double height);

}  // namespace km
