// cairo names the groups of an SVG "surfaceN" by a counter of the whole
// process, so the same map drawn after other surfaces, or on another thread,
// would get other ids and other bytes. The ids are numbered again here in
// the order they first appear, from 1: the same drawing, the same bytes.
#pragma once

#include <string>
#include <string_view>

namespace km {

std::string number_svg_surfaces_in_order(std::string_view svg);

}  // namespace km
