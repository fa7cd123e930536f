#include "app/site_run.h"

#include <tbb/blocked_range.h>
#include <tbb/combinable.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <vector>

#include "app/batch_files.h"
#include "app/batch_stop.h"
#include "app/site_directory.h"
#include "app/site_map_outputs.h"
#include "app/site_run_options.h"
#include "app/site_workbook.h"
#include "cases/site_outputs.h"
#include "cases/site_reader.h"
#include "core/site/site_field.h"
#include "platform/program_exit.h"
#include "platform/report_file.h"

namespace km {

namespace fs = std::filesystem;

SiteComputation compute_site_on_all_cores(const site::SiteInputs& inputs) {
  return *compute_site_until(inputs, [] { return false; });
}

std::optional<SiteComputation> compute_site_until(const site::SiteInputs& inputs, const std::function<bool()>& stop) {
  const site::SiteModel model = site::make_site_model(inputs);
  SiteComputation out;
  out.result = site::start_result(model);
  tbb::combinable<std::size_t> evaluations([] { return std::size_t{0}; });
  std::atomic<bool> stopped{false};
  // One row of nodes per task: rows cost alike, and a task of a whole row
  // keeps the scheduling overhead small against its searches. A stop skips
  // the rows not begun.
  tbb::parallel_for(tbb::blocked_range<int>(0, model.grid.ny, 1), [&](const tbb::blocked_range<int>& rows) {
    if (stopped.load(std::memory_order_relaxed) || stop()) {
      stopped = true;
      return;
    }
    evaluations.local() += site::compute_rows(model, out.result, rows.begin(), rows.end());
  });
  if (stopped) return std::nullopt;
  out.evaluations = evaluations.combine([](std::size_t a, std::size_t b) { return a + b; });
  site::finish_result(model, out.result);
  return out;
}

namespace {

int run_sites(const BatchOptions& options, const StopSignals& signals) {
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
  // Messages name the site's directory, not the new one its files go into first.
  std::string staging_name, site_name;
  const auto failed = [&](std::string message) {
    if (!staging_name.empty())
      for (std::size_t at; (at = message.find(staging_name)) != std::string::npos;)
        message.replace(at, staging_name.size(), site_name);
    std::fprintf(stderr, "karmitas: %s\n", message.c_str());
    status = kExitOutputFailed;
  };
  std::size_t sites = 0, done_sites = 0;
  for (const SiteSet& set : sets) sites += set.sites.size();
  const auto stopped = [&] { return signals.signal() != 0; };
  for (const SiteSet& set : sets) {
    for (const SiteCase& sc : set.sites) {
      if (stopped()) break;
      const std::optional<SiteComputation> computed = compute_site_until(sc.inputs, stopped);
      if (!computed) break;
      const SiteComputation& done = *computed;
      std::optional<SiteDirectory> staging;
      if (files) {
        const fs::path site_dir = set.listed ? fs::path(options.out_dir) / sc.name : fs::path(options.out_dir);
        Result<SiteDirectory> begun = SiteDirectory::begin(site_dir);
        if (!begun) {
          failed(begun.error());
          continue;
        }
        staging.emplace(std::move(*begun));
        const fs::path dir = staging->path();
        staging_name = dir.string(), site_name = site_dir.string();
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
      if (staging) {
        if (const Result<void> swapped = staging->swap_in(); !swapped) failed(swapped.error());
        staging_name.clear();
      }
      if (options.json) {
        const std::string line = site_json_line(sc.inputs, done.result, sc.name) + "\n";
        if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size())
          failed("standard output: cannot write the JSON");
      }
      ++done_sites;
    }
  }
  if (std::fflush(stdout) != 0) failed("standard output: cannot write the JSON");
  if (files)
    if (const Result<void> synced = sync_output(options.out_dir); !synced) failed(synced.error());
  if (const int signal = signals.signal()) {
    std::fprintf(stderr, "karmitas: stopped by %s after %zu of %zu sites\n", signal == SIGINT ? "SIGINT" : "SIGTERM",
                 done_sites, sites);
    return 128 + signal;
  }
  return status;
}

}  // namespace

int run_site(const BatchOptions& options) {
  if (const std::optional<std::string> refused = site_run_refusal(options)) {
    std::fprintf(stderr, "karmitas: %s\n", refused->c_str());
    return kExitUsage;
  }
  // SIGTERM and SIGINT stop the run between sites: a site being computed is
  // dropped, one being written is finished and swapped in. A closed standard
  // output is a failed write of the JSON (status 5), not the end of the program.
  const StopSignals signals;
  const int threads = options.jobs > 0 ? static_cast<int>(options.jobs) : tbb::task_arena::automatic;
  tbb::task_arena arena(threads);
  return arena.execute([&] { return run_sites(options, signals); });
}

}  // namespace km
