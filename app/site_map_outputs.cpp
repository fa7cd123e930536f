#include "app/site_map_outputs.h"

#include <ctime>

#include "core/field_map/from_site.h"
#include "maps/site_document.h"
#include "maps/site_map_files.h"
#include "platform/report_file.h"

namespace km {
namespace {

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%Y", &local);
  return text;
}

}  // namespace

void write_site_maps(const site::SiteResult& result, const std::filesystem::path& dir,
                     const std::function<void(const std::string&)>& failed) {
  const SiteMap site = site_map_from(result);
  const MapTitle title{today(), KARMITAS_VERSION};
  Result<std::vector<NamedFile>> files = site_map_files(site, title);
  if (!files) {
    failed((dir / "map").string() + ": " + files.error());
    return;
  }
  Result<SiteDocument> document = site_document(result, site, *files, title);
  if (document) {
    files->push_back({"site.html", std::move(document->html)});
    files->push_back({"site.pdf", std::move(document->pdf)});
  } else {
    failed((dir / "site.pdf").string() + ": " + document.error());
  }
  for (const NamedFile& file : *files)
    if (const Result<void> written = replace_report_file(dir / file.name, file.bytes, ReportSync::kLater); !written)
      failed(written.error());
}

}  // namespace km
