#include "app/site_map_outputs.h"

#include <cstdio>
#include <future>

#include "core/field_map/from_site.h"
#include "documents/site_files.h"
#include "gis/gis_files.h"
#include "maps/site_map_files.h"
#include "platform/output_file.h"
#include "platform/today.h"

namespace km {

void write_site_maps(const site::SiteInputs& inputs, const site::SiteResult& result, const std::filesystem::path& dir,
                     const std::function<void(const std::string&)>& failed) {
  const SiteMap site = site_map_from(result, inputs);
  // One date for every file: the maps print it, the GeoPackage keeps it.
  const OutputDate day = today();
  const MapTitle title{day_text(day), KARMITAS_VERSION};
  // The GIS files are made beside the map files; the site document shows the maps.
  std::future<GisFiles> gis =
      std::async(std::launch::async, [&] { return site_gis_files(inputs, result, site, iso_day_text(day)); });
  Result<std::vector<OutputFile>> files = site_map_files(site, title);
  GisFiles gis_files = gis.get();
  if (!gis_files.note.empty()) std::fprintf(stderr, "karmitas: %s: %s\n", result.name.c_str(), gis_files.note.c_str());
  for (const std::string& failure : gis_files.failures) failed(dir.string() + ": " + failure);
  if (!files) {
    failed((dir / "map").string() + ": " + files.error());
    return;
  }
  Result<std::vector<OutputFile>> document = site_document_files(inputs, result, title.date, KARMITAS_VERSION, *files);
  if (document)
    for (OutputFile& file : *document) files->push_back(std::move(file));
  else
    failed((dir / document.error()).string());
  for (OutputFile& file : gis_files.files) files->push_back(std::move(file));
  for (const OutputFile& file : *files)
    if (const Result<void> written = write_output_file(dir, file, ReportSync::kLater); !written)
      failed(written.error());
}

}  // namespace km
