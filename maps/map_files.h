// The three map files of one layer, drawn once each from the same page.
#pragma once

#include <string>
#include <vector>

#include "core/result.h"
#include "maps/map_page.h"

namespace km {

struct MapFiles {
  std::string svg, png, pdf;  // the files' bytes
};

// The PNG is the page at kMapPngDpi.
inline constexpr double kMapPngDpi = 120;

Result<MapFiles> render_map_files(const SiteMap& site, const MapLayer& layer, const std::vector<Isoline>& lines,
                                  const MapTitle& title);

// The files of a page laid out already; `code` names it in failures.
Result<MapFiles> render_map_files(const MapFigure& figure, const std::string& code, const MapTitle& title);

}  // namespace km
