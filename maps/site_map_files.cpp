#include "maps/site_map_files.h"

#include <tbb/parallel_for.h>

#include "core/field_map/gis_text.h"
#include "maps/map_files.h"

namespace km {
namespace {

// map-CODE.svg, .png and .pdf of `layer`, after `files`.
Result<void> add_maps(std::vector<OutputFile>& files, const SiteMap& site, const MapLayer& layer,
                      const MapTitle& title) {
  KM_TRY_ASSIGN(maps, render_map_files(site, layer, layer_isolines(site, layer), title));
  const std::string code = layer.file_code();
  files.push_back({"map-" + code + ".svg", std::move(maps.svg)});
  files.push_back({"map-" + code + ".png", std::move(maps.png)});
  files.push_back({"map-" + code + ".pdf", std::move(maps.pdf)});
  return {};
}

// With a background, the site's own sources alone have their maps too (map-CODE-sources.*).
Result<std::vector<OutputFile>> layer_files(const SiteMap& site, const MapLayer& layer, const MapTitle& title) {
  std::vector<OutputFile> files{{"field-" + layer.code + ".asc", ascii_grid(site, layer)}};
  KM_TRY(add_maps(files, site, layer, title));
  if (const std::optional<MapLayer> own = sources_only_layer(layer)) KM_TRY(add_maps(files, site, *own, title));
  return files;
}

}  // namespace

Result<std::vector<OutputFile>> site_map_files(const SiteMap& site, const MapTitle& title) {
  // The layers are drawn side by side (on the threads of the caller's
  // arena): each has its own surfaces, and pango keeps a font map per thread.
  std::vector<Result<std::vector<OutputFile>>> drawn(site.layers.size(), std::vector<OutputFile>());
  tbb::parallel_for(std::size_t{0}, site.layers.size(),
                    [&](std::size_t k) { drawn[k] = layer_files(site, site.layers[k], title); });
  std::vector<OutputFile> files;
  std::string failure;
  for (Result<std::vector<OutputFile>>& done : drawn) {
    if (!done) {
      if (failure.empty()) failure = done.error();
      continue;
    }
    for (OutputFile& file : *done) files.push_back(std::move(file));
  }
  if (!failure.empty()) return Failure{failure};
  return files;
}

}  // namespace km
