// Screen shots: the surface written as an 8-bit paletted PNG whose 16-entry
// palette is the surface's current one, so decoded pixels are colour indices.
#pragma once

#include <string>

#include "platform/surface.h"

namespace km {

// Returns false when the file cannot be written.
bool write_png(const std::string& path, const Surface& surface);

}  // namespace km
