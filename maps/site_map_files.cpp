#include "maps/site_map_files.h"

#include <future>

#include "core/field_map/gis_text.h"
#include "maps/map_files.h"

namespace km {
namespace {

Result<std::vector<NamedFile>> layer_files(const SiteMap& site, const MapLayer& layer, const MapTitle& title) {
  const std::vector<Isoline> lines = layer_isolines(site, layer);
  Result<MapFiles> maps = render_map_files(site, layer, lines, title);
  if (!maps) return Failure{maps.error()};
  return std::vector<NamedFile>{{"field-" + layer.code + ".asc", ascii_grid(site, layer)},
                                {"map-" + layer.code + ".svg", std::move(maps->svg)},
                                {"map-" + layer.code + ".png", std::move(maps->png)},
                                {"map-" + layer.code + ".pdf", std::move(maps->pdf)}};
}

}  // namespace

Result<std::vector<NamedFile>> site_map_files(const SiteMap& site, const MapTitle& title) {
  // The layers are drawn side by side: each has its own surfaces, and pango
  // keeps a font map per thread.
  std::vector<std::future<Result<std::vector<NamedFile>>>> drawn;
  for (const MapLayer& layer : site.layers)
    drawn.push_back(
        std::async(std::launch::async, [&site, &layer, &title] { return layer_files(site, layer, title); }));
  std::vector<NamedFile> files;
  std::string failure;
  for (auto& layer : drawn) {
    Result<std::vector<NamedFile>> done = layer.get();
    if (!done) {
      if (failure.empty()) failure = done.error();
      continue;
    }
    for (NamedFile& file : *done) files.push_back(std::move(file));
  }
  if (!failure.empty()) return Failure{failure};
  return files;
}

}  // namespace km
