/*
 * Takes a run from site files to exit status. The files are parsed first, then a lone site with
 * --part goes to the part-file path, while other sites are computed and written one after another.
 * Each computation spreads grid rows over the threads of the arena that run_site opens, and asks a
 * stop function that reads the caught signal. Outputs go to a staging directory that is swapped
 * into place. Flushing and syncing wait until the last site, so finish_site_outputs has to follow
 * the write_site_outputs calls.
 */
#include "app/site_run.h"

#include <tbb/blocked_range.h>
#include <tbb/combinable.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <iterator>
#include <new>
#include <optional>
#include <vector>

#include "app/batch_files.h"
#include "app/batch_stop.h"
#include "app/site_directory.h"
#include "app/site_map_outputs.h"
#include "app/site_part_file.h"
#include "app/site_parts.h"
#include "app/site_run_options.h"
#include "app/site_workbook.h"
#include "cases/case_file_limits.h"
#include "cases/site_outputs.h"
#include "cases/site_reader.h"
#include "core/site/site_field.h"
#include "platform/output_file.h"
#include "platform/program_exit.h"

namespace km {

namespace fs = std::filesystem;

// The stop function here always answers false, so the optional holds a value and can be
// dereferenced.
SiteComputation compute_site_on_all_cores(const site::SiteInputs& inputs) {
  return *compute_site_until(inputs, [] { return false; });
}

std::optional<std::size_t> compute_rows_until(const site::SiteModel& model, site::SiteResult& result, int first_row,
                                              int end_row, const std::function<bool()>& stop) {
  // Each thread adds to its own counter, so the tasks share no total; combine sums the counters
  // once parallel_for has returned.
  tbb::combinable<std::size_t> evaluations([] { return std::size_t{0}; });
  std::atomic<bool> stopped{false};
  // One row of nodes per task: rows cost alike, and a task of a whole row
  // keeps the scheduling overhead small against its searches. A stop skips
  // the rows not begun.
  tbb::parallel_for(tbb::blocked_range<int>(first_row, end_row, 1), [&](const tbb::blocked_range<int>& rows) {
    // The flag is tested first, so once one task has seen a stop the others skip without calling
    // stop again. That function may run on several threads at once.
    if (stopped.load(std::memory_order_relaxed) || stop()) {
      stopped = true;
      return;
    }
    evaluations.local() += site::compute_rows(model, result, rows.begin(), rows.end());
  });
  // After a stop some rows may be unfilled, so the count is withheld and the caller must not use
  // result.
  if (stopped) return std::nullopt;
  return evaluations.combine([](std::size_t a, std::size_t b) { return a + b; });
}

// The order matters: start_result prepares the layers, the rows fill them, and finish_result runs
// only when no row was skipped. A stopped run returns before it and drops the partial result.
std::optional<SiteComputation> compute_site_until(const site::SiteInputs& inputs, const std::function<bool()>& stop) {
  const site::SiteModel model = site::make_site_model(inputs);
  SiteComputation out;
  out.result = site::start_result(model);
  const std::optional<std::size_t> evaluations = compute_rows_until(model, out.result, 0, model.grid.ny, stop);
  if (!evaluations) return std::nullopt;
  out.evaluations = *evaluations;
  site::finish_result(model, out.result);
  return out;
}

// After the directory is begun, a failure is reported and the work goes on: the remaining files
// are still tried, the swap is still attempted, and ok carries the failure to the return value.
bool write_site_outputs(const BatchOptions& options, bool listed, const SiteCase& sc, const site::SiteResult& result) {
  bool ok = true;
  // Messages name the site's directory, not the new one its files go into first.
  std::string staging_name, site_name;
  const auto failed = [&](std::string message) {
    if (!staging_name.empty())
      for (std::size_t at; (at = message.find(staging_name)) != std::string::npos;)
        message.replace(at, staging_name.size(), site_name);
    std::fprintf(stderr, "karmitas: %s\n", message.c_str());
    ok = false;
  };
  if (options.reports) {
    const fs::path site_dir = listed ? fs::path(options.out_dir) / sc.name : fs::path(options.out_dir);
    Result<SiteDirectory> begun = SiteDirectory::begin(site_dir);
    if (!begun) {
      failed(begun.error());
      return false;
    }
    SiteDirectory staging = std::move(*begun);
    const fs::path dir = staging.path();
    // Set only after begin has succeeded; while staging_name is empty, failed prints messages as
    // they come.
    staging_name = dir.string(), site_name = site_dir.string();
    // The texts are made while the maps are drawn; field.csv is written as it
    // is made, never held whole.
    const OutputFile field{"field.csv", {}, [&](const ByteSink& sink) { return write_site_field_csv(result, sink); }};
    // Filled in by the task below and read only after texts.get(), which makes the write visible
    // here. The task leaves its outcome in this variable because failed changes ok and prints
    // without a lock.
    Result<void> field_written;
    std::future<std::vector<OutputFile>> texts = std::async(std::launch::async, [&] {
      field_written = write_output_file(dir, field, ReportSync::kLater);
      std::vector<OutputFile> out{{"points.csv", site_points_csv(result)},
                                  {"site.txt", site_summary_text(sc.inputs, result)}};
      if (!result.zones.empty()) out.push_back({"zones.csv", site_zones_csv(result)});
      return out;
    });
    write_site_maps(sc.inputs, result, dir, failed);
    const std::vector<OutputFile> made = texts.get();
    if (!field_written) failed(field_written.error());
    for (const OutputFile& file : made)
      if (const Result<void> written = write_output_file(dir, file, ReportSync::kLater); !written)
        failed(written.error());
    if (options.xlsx)
      if (const Result<void> book = write_site_workbook(sc.inputs, result, dir / "site.xlsx"); !book)
        failed(book.error());
    if (const Result<void> swapped = staging.swap_in(); !swapped) failed(swapped.error());
    // The staging directory is done with, so a later message, such as one about the JSON, is no
    // longer rewritten.
    staging_name.clear();
  }
  if (options.json) {
    const std::string line = site_json_line(sc.inputs, result, sc.name) + "\n";
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size())
      failed("standard output: cannot write the JSON");
  }
  return ok;
}

// fwrite may only fill a buffer, so a full disk or closed pipe can show first at this flush. That
// is why the JSON can fail here although each fwrite succeeded.
bool finish_site_outputs(const BatchOptions& options) {
  bool ok = true;
  if (std::fflush(stdout) != 0) {
    std::fprintf(stderr, "karmitas: standard output: cannot write the JSON\n");
    ok = false;
  }
  if (options.reports)
    if (const Result<void> synced = sync_output(options.out_dir); !synced) {
      std::fprintf(stderr, "karmitas: %s\n", synced.error().c_str());
      ok = false;
    }
  return ok;
}

namespace {

struct ReadSiteFile {
  std::string name, text;
  SiteSet set;
};

// Running out of memory while parsing becomes an ordinary failure naming the file. The text is
// moved into the result only after parsing, which still needs it.
Result<ReadSiteFile> read_site(const std::string& file, std::uint64_t memory_limit) {
  ReadSiteFile out;
  out.name = file;
  KM_TRY_ASSIGN(text, read_case_bytes(file));
  try {
    KM_TRY_ASSIGN(set, parse_site_text(text, file, memory_limit));
    out.set = std::move(set);
  } catch (const std::bad_alloc&) {
    return Failure{file + ": cannot read: " + std::strerror(ENOMEM)};
  }
  out.text = std::move(text);
  return out;
}

// A read failure returns before any output directory is made. Later, a failed write sets the
// status but does not end the loop, so the remaining sites are still computed.
int run_sites(const BatchOptions& options, const StopSignals& signals) {
  // Every file is read before anything is computed or written.
  std::vector<ReadSiteFile> files;
  // Looks for the option as given, so --part 1/1 still counts as parted and a lone site then
  // yields a part file.
  const bool parted = std::find(options.given.begin(), options.given.end(), "--part") != options.given.end();
  for (const std::string& file : options.cases_files) {
    Result<ReadSiteFile> read =
        read_site(file, options.memory_limit > 0 ? options.memory_limit : kDefaultSiteMemoryLimit);
    if (!read) {
      std::fprintf(stderr, "karmitas: %s\n", read.error().c_str());
      return kExitUsage;
    }
    if (!parted) read->text = std::string();  // kept only for a part file
    files.push_back(std::move(*read));
  }
  std::size_t sites = 0;
  for (const ReadSiteFile& f : files) sites += f.set.sites.size();
  // One site with --part: a slice of its grid, joined with the others by `karmitas merge`.
  if (parted && sites == 1) {
    const ReadSiteFile& one = files.front();  // a file holds at least one site
    return run_site_part(options, one.name, one.text, one.set.sites.front(), signals);
  }
  // Several sites with --part: whole sites, by position over all files.
  const auto [first_site, end_site] = part_slice(sites, options.part.k, options.part.n);
  if (options.reports) {
    if (const Result<void> made = make_output_directory(options.out_dir); !made) {
      std::fprintf(stderr, "karmitas: %s\n", made.error().c_str());
      return kExitUsage;
    }
  }
  int status = kExitNormal;
  // position counts sites over all files, including those outside the slice. With first_site 1 and
  // end_site 3, the sites at positions 1 and 2 are run, even when they lie in different files.
  std::size_t position = 0, done_sites = 0;
  const std::size_t slice = end_site - first_site;
  const auto stopped = [&] { return signals.signal() != 0; };
  for (const ReadSiteFile& f : files) {
    for (const SiteCase& sc : f.set.sites) {
      const std::size_t at = position++;
      if (at < first_site || at >= end_site) continue;
      // Leaves only the inner loop; the outer one moves to the next file, where the same check
      // comes before any computing.
      if (stopped()) break;
      const std::optional<SiteComputation> computed = compute_site_until(sc.inputs, stopped);
      if (!computed) break;
      if (!write_site_outputs(options, f.set.listed, sc, computed->result)) status = kExitOutputFailed;
      ++done_sites;
    }
  }
  // Runs after a stop too, so the sites already finished are flushed and synced before the signal
  // is reported.
  if (!finish_site_outputs(options)) status = kExitOutputFailed;
  // A signal outranks the status gathered so far, even a failed write: SIGINT (2) gives 130 and
  // SIGTERM (15) gives 143.
  if (const int signal = signals.signal()) {
    std::fprintf(stderr, "karmitas: stopped by %s after %zu of %zu sites\n", signal == SIGINT ? "SIGINT" : "SIGTERM",
                 done_sites, slice);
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
  // The arena bounds the parallel loops started inside execute; with jobs at 0 TBB picks the size.
  // The std::async thread in write_site_outputs is started outside the arena and comes on top of
  // this number.
  const int threads = options.jobs > 0 ? static_cast<int>(options.jobs) : tbb::task_arena::automatic;
  tbb::task_arena arena(threads);
  return arena.execute([&] { return run_sites(options, signals); });
}

}  // namespace km
