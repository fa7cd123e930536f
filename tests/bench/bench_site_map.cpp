// The map files of a boiler house of three stacks on a 201 × 201 grid (two
// substances and their group): isolines, ASCII grid, SVG, PNG and PDF of
// every layer, the site document (HTML, PDF and Word) and the GIS files
// (GeoJSON, .prj and the GeoPackage, placed in UTM zone 37N), made as a site
// run makes them (app/site_map_outputs.cpp): the map pages laid out once,
// site.pdf drawn from them while the map files are made, the other documents
// from the map files. The
// target is 0.5 s beyond the calculation; a slower mean prints "missed: ...".
#include <benchmark/benchmark.h>
#include <tbb/task_group.h>

#include <array>
#include <chrono>
#include <cstdio>

#include "core/field_map/from_site.h"
#include "core/site/site_field.h"
#include "documents/site_files.h"
#include "gis/gis_files.h"
#include "maps/site_map_files.h"
#include "tests/support/small_site.h"

namespace {

constexpr double kTargetSeconds = 0.5;

void BM_SiteMapFiles(benchmark::State& state) {
  static const km::site::SiteInputs inputs = [] {
    km::site::SiteInputs in =
        km::test::small_site({.step = 10, .stacks = 3, .background_0301 = 0.03, .background_0330 = 0.02});
    in.points.push_back({"Граница СЗЗ", -300, -300});
    in.crs = "EPSG:32637";
    in.origin = std::array<double, 2>{413000, 6180000};
    return in;
  }();
  static const km::site::SiteResult result = km::site::compute_site(inputs);
  static const km::SiteMap site = km::site_map_from(result, inputs);
  const km::MapTitle title{"25.12.2026", "1.00"};
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<km::SiteMapPage> pages = km::site_map_pages(site, title);
    km::Result<std::vector<km::OutputFile>> files = std::vector<km::OutputFile>(), documents = files;
    tbb::task_group making;
    const auto make_files = [&] {
      making.run([&] {
        files = km::site_map_files(site, pages, title);
        if (files) documents = km::site_document_html_docx(inputs, result, title.date, title.program_version, *files);
      });
    };
    std::vector<km::SiteMapFigure> figures;
    for (const km::SiteMapPage& page : pages) figures.push_back({"map-" + page.code + ".png", page.figure});
    const km::Result<km::OutputFile> pdf =
        km::site_document_pdf(inputs, result, title.date, title.program_version, figures, make_files);
    making.wait();
    auto gis = km::site_gis_files(inputs, result, site, "2026-12-25");
    benchmark::DoNotOptimize(files);
    benchmark::DoNotOptimize(gis);
    benchmark::DoNotOptimize(pdf);
    benchmark::DoNotOptimize(documents);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double mean = seconds / static_cast<double>(state.iterations());
  state.counters["seconds"] = mean;
  if (mean > kTargetSeconds)
    std::fprintf(stderr, "missed: the map files of the 201 × 201 site take %.3f s, more than %.1f s\n", mean,
                 kTargetSeconds);
}
BENCHMARK(BM_SiteMapFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
