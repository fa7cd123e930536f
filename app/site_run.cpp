#include "app/site_run.h"

#include <tbb/blocked_range.h>
#include <tbb/combinable.h>
#include <tbb/parallel_for.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>
#include <iterator>
#include <vector>

#include "app/batch_files.h"
#include "app/site_map_outputs.h"
#include "app/site_workbook.h"
#include "cases/site_outputs.h"
#include "cases/site_reader.h"
#include "core/site/site_field.h"
#include "platform/program_exit.h"
#include "platform/report_file.h"

namespace km {

namespace fs = std::filesystem;

SiteComputation compute_site_on_all_cores(const site::SiteInputs& inputs) {
  const site::SiteModel model = site::make_site_model(inputs);
  SiteComputation out;
  out.result = site::start_result(model);
  tbb::combinable<std::size_t> evaluations([] { return std::size_t{0}; });
  // One row of nodes per task: rows cost alike, and a task of a whole row
  // keeps the scheduling overhead small against its searches.
  tbb::parallel_for(tbb::blocked_range<int>(0, model.grid.ny, 1), [&](const tbb::blocked_range<int>& rows) {
    evaluations.local() += site::compute_rows(model, out.result, rows.begin(), rows.end());
  });
  out.evaluations = evaluations.combine([](std::size_t a, std::size_t b) { return a + b; });
  site::finish_result(model, out.result);
  return out;
}

int run_site(const BatchOptions& options) {
  // A closed standard output is a failed write of the JSON (status 5), not the end of the program.
  ::signal(SIGPIPE, SIG_IGN);
  // Every file is read before anything is computed or written.
  std::vector<SiteSet> sets;
  for (const std::string& file : options.cases_files) {
    Result<SiteSet> set =
        read_site_file(file, options.memory_limit > 0 ? options.memory_limit : kDefaultSiteMemoryLimit);
    if (!set) {
      std::fprintf(stderr, "karmitas: %s\n", set.error().c_str());
      return kExitUsage;
    }
    sets.push_back(std::move(*set));
  }
  const bool files = options.reports;
  if (files) {
    if (const Result<void> made = make_output_directory(options.out_dir); !made) {
      std::fprintf(stderr, "karmitas: %s\n", made.error().c_str());
      return kExitUsage;
    }
  }
  int status = kExitNormal;
  const auto failed = [&](const std::string& message) {
    std::fprintf(stderr, "karmitas: %s\n", message.c_str());
    status = kExitOutputFailed;
  };
  for (const SiteSet& set : sets) {
    for (const SiteCase& sc : set.sites) {
      const SiteComputation done = compute_site_on_all_cores(sc.inputs);
      if (files) {
        const fs::path dir = set.listed ? fs::path(options.out_dir) / sc.name : fs::path(options.out_dir);
        if (const Result<void> made = make_case_directory(dir); !made) {
          failed(made.error());
          continue;
        }
        // The texts are made while the maps are drawn.
        using Texts = std::array<std::pair<const char*, std::string>, 3>;
        std::future<Texts> texts = std::async(std::launch::async, [&] {
          return Texts{{{"field.csv", site_field_csv(done.result)},
                        {"points.csv", site_points_csv(done.result)},
                        {"site.txt", site_summary_text(sc.inputs, done.result)}}};
        });
        write_site_maps(sc.inputs, done.result, dir, failed);
        for (const auto& [file, text] : texts.get())
          if (const Result<void> written = replace_report_file(dir / file, text, ReportSync::kLater); !written)
            failed(written.error());
        if (options.xlsx)
          if (const Result<void> book = write_site_workbook(sc.inputs, done.result, dir / "site.xlsx"); !book)
            failed(book.error());
      }
      if (options.json) {
        const std::string line = site_json_line(sc.inputs, done.result, sc.name) + "\n";
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size())
          failed("standard output: cannot write the JSON");
      }
    }
  }
  if (std::fflush(stdout) != 0) failed("standard output: cannot write the JSON");
  if (files)
    if (const Result<void> synced = sync_output(options.out_dir); !synced) failed(synced.error());
  return status;
}

}  // namespace km
