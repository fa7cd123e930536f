// Previews of the pictures: each over a sketch of the screen it belongs to.
#pragma once

#include <string>

#include "pictures/picture_set.h"
#include "platform/pcx.h"

namespace km::pictures {

bool write_preview(const PictureRecipe& recipe, const IndexedImage& image, const std::string& png_path);

}  // namespace km::pictures
