#include "maps/site_map_files.h"

#include <tbb/parallel_for.h>

#include <optional>

#include "core/field_map/gis_text.h"
#include "maps/map_files.h"

namespace km {

std::vector<SiteMapPage> site_map_pages(const SiteMap& site, const MapTitle& title) {
  // Two places a layer: its own page, and its sources' alone when it has them.
  std::vector<std::optional<SiteMapPage>> laid(2 * site.layers.size());
  tbb::parallel_for(std::size_t{0}, laid.size(), [&](std::size_t at) {
    const MapLayer& base = site.layers[at / 2];
    const std::optional<MapLayer> own = at % 2 == 0 ? std::nullopt : sources_only_layer(base);
    if (at % 2 == 1 && !own) return;
    const MapLayer& layer = own ? *own : base;
    laid[at] =
        SiteMapPage{at / 2, layer.file_code(),
                    std::make_shared<const MapFigure>(map_figure(site, layer, layer_isolines(site, layer), title))};
  });
  std::vector<SiteMapPage> pages;
  for (std::optional<SiteMapPage>& page : laid)
    if (page) pages.push_back(std::move(*page));
  return pages;
}

Result<std::vector<OutputFile>> site_map_files(const SiteMap& site, const std::vector<SiteMapPage>& pages,
                                               const MapTitle& title) {
  // Every page's files and every layer's grid side by side (on the threads
  // of the caller's arena): each has its own surfaces, and pango keeps a font
  // map per thread.
  std::vector<Result<MapFiles>> drawn(pages.size(), MapFiles{});
  std::vector<std::string> grids(site.layers.size());
  tbb::parallel_for(std::size_t{0}, pages.size() + grids.size(), [&](std::size_t at) {
    if (at < pages.size())
      drawn[at] = render_map_files(*pages[at].figure, pages[at].code, title);
    else
      grids[at - pages.size()] = ascii_grid(site, site.layers[at - pages.size()]);
  });
  std::vector<OutputFile> files;
  std::size_t next = 0;
  for (std::size_t k = 0; k < site.layers.size(); ++k) {
    files.push_back({"field-" + site.layers[k].code + ".asc", std::move(grids[k])});
    for (; next < pages.size() && pages[next].layer == k; ++next) {
      KM_TRY(drawn[next]);
      const std::string& code = pages[next].code;
      files.push_back({"map-" + code + ".svg", std::move(drawn[next]->svg)});
      files.push_back({"map-" + code + ".png", std::move(drawn[next]->png)});
      files.push_back({"map-" + code + ".pdf", std::move(drawn[next]->pdf)});
    }
  }
  return files;
}

Result<std::vector<OutputFile>> site_map_files(const SiteMap& site, const MapTitle& title) {
  return site_map_files(site, site_map_pages(site, title), title);
}

}  // namespace km
