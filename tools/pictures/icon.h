// The program's icon for the desktop: the boiler house of the calculation
// menu's emission item, from the program's own picture, enlarged without
// smoothing on a transparent ground.
#pragma once

#include <string>

namespace km::pictures {

// Writes the icon as an RGBA PNG of 32 * `scale` pixels square; false when
// the file cannot be written.
bool write_icon(const std::string& png_path, int scale);

}  // namespace km::pictures
