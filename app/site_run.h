// `karmitas run SITE.toml`: a site file (one with a [site] or [case.site]
// table) through the site calculation on all cores, or --jobs N threads.
// Writes field.csv, points.csv, site.txt and the maps into DIR (or DIR/NAME
// for [[case]] entries), each site's directory replaced whole
// (app/site_directory.h), and with --json one JSON object per site on
// standard output. With --part K/N the K-th slice of the sites by position,
// or of a lone site's grid as one part file (app/site_parts.h). Returns the exit status: 0, kExitUsage for a faulty
// file or an option sites do not take (nothing written), kExitOutputFailed when some file could not be written, 128 +
// the signal after SIGTERM or SIGINT (the sites finished so far are in place, the others as they were).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "app/batch_options.h"
#include "cases/site_reader.h"
#include "core/site/site_field.h"
#include "core/site/site_inputs.h"
#include "core/site/site_result.h"

namespace km {

struct SiteComputation {
  site::SiteResult result;
  std::size_t evaluations = 0;  // source·node·wind evaluations
};

// The site's field with the grid's rows spread over all cores (of the
// task arena it runs in).
SiteComputation compute_site_on_all_cores(const site::SiteInputs& inputs);

// The same, or nothing when `stop` (asked before each row) said so.
std::optional<SiteComputation> compute_site_until(const site::SiteInputs& inputs, const std::function<bool()>& stop);

// Rows [first_row, end_row) of the result's layers on the arena's threads:
// the evaluations they took, or nothing when `stop` said so.
std::optional<std::size_t> compute_rows_until(const site::SiteModel& model, site::SiteResult& result, int first_row,
                                              int end_row, const std::function<bool()>& stop);

// One site's files into its directory (DIR, or DIR/NAME for a file of
// [[case]] entries, `listed`) through a new directory swapped in whole
// (none with --no-reports), then its JSON line with --json. Each failure is
// one line on standard error; false when something was not written.
bool write_site_outputs(const BatchOptions& options, bool listed, const SiteCase& sc, const site::SiteResult& result);
// After the last site: standard output flushed and the files synced.
bool finish_site_outputs(const BatchOptions& options);

int run_site(const BatchOptions& options);

}  // namespace km
