#include "app/site_map_outputs.h"

#include <tbb/task_group.h>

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
  // The map pages are laid out once: site.pdf draws them while their files
  // are made (begun once the PDF's tables are measured, on every thread; a
  // map the PDF takes as its PNG waits for the files), the HTML and Word
  // documents take the PNG files after. A wait of the task group runs its
  // task when no other thread has (one thread: --jobs 1).
  const std::vector<SiteMapPage> pages = site_map_pages(site, title);
  Result<std::vector<OutputFile>> files = std::vector<OutputFile>(), documents = std::vector<OutputFile>();
  tbb::task_group making;
  const auto make_files = [&] {
    making.run([&] {
      files = site_map_files(site, pages, title);
      if (files) documents = site_document_html_docx(inputs, result, title.date, KARMITAS_VERSION, *files);
    });
  };
  std::vector<SiteMapFigure> figures;
  for (const SiteMapPage& page : pages) {
    const std::string name = "map-" + page.code + ".png";
    figures.push_back({name, page.figure, [&making, &files, name] {
                         making.wait();
                         if (files)
                           for (const OutputFile& file : *files)
                             if (file.name == name) return file.bytes;
                         return std::string();
                       }});
  }
  bool begun = false;
  Result<OutputFile> pdf = site_document_pdf(inputs, result, title.date, KARMITAS_VERSION, figures, [&] {
    make_files();
    begun = true;
  });
  if (!begun) make_files();  // site.pdf failed before its drawing
  making.wait();
  GisFiles gis_files = gis.get();
  if (!gis_files.note.empty()) std::fprintf(stderr, "karmitas: %s: %s\n", result.name.c_str(), gis_files.note.c_str());
  for (const std::string& failure : gis_files.failures) failed(dir.string() + ": " + failure);
  if (!files) {
    failed((dir / "map").string() + ": " + files.error());
    return;
  }
  if (documents && pdf) {
    // In the order the documents were always written: HTML, PDF, Word.
    files->push_back(std::move((*documents)[0]));
    files->push_back(std::move(*pdf));
    files->push_back(std::move((*documents)[1]));
  } else {
    failed((dir / (!pdf ? pdf.error() : documents.error())).string());
  }
  for (OutputFile& file : gis_files.files) files->push_back(std::move(file));
  for (const OutputFile& file : *files)
    if (const Result<void> written = write_output_file(dir, file, ReportSync::kLater); !written)
      failed(written.error());
}

}  // namespace km
