/*
 * Turns a computed site into its map files and site document, then writes them into one directory.
 * The PDF is made on a second thread while this one draws the maps; the HTML waits for the map
 * files because it is built from them. Failures go to the callback one line each, from the calling
 * thread only.
 */
#include "app/site_map_outputs.h"

#include <ctime>
#include <future>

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
  // The site document's PDF draws its own maps, beside the map files.
  std::future<Result<std::string>> pdf =
      std::async(std::launch::async, [&] { return site_document_pdf(result, site, title); });
  Result<std::vector<NamedFile>> files = site_map_files(site, title);
  Result<std::string> document = pdf.get();
  // Without the map files nothing is written. The PDF has been waited for by this point, since its
  // thread uses this function's locals by reference.
  if (!files) {
    failed((dir / "map").string() + ": " + files.error());
    return;
  }
  files->push_back({"site.html", site_document_html(result, site, *files, title)});
  if (document)
    files->push_back({"site.pdf", std::move(*document)});
  else
    failed((dir / "site.pdf").string() + ": " + document.error());
  for (const NamedFile& file : *files)
    if (const Result<void> written = replace_report_file(dir / file.name, file.bytes, ReportSync::kLater); !written)
      failed(written.error());
}

}  // namespace km
