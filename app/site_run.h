// `karmitas run SITE.toml`: a site file (one with a [site] or [case.site]
// table) through the site calculation on all cores. Writes field.csv,
// points.csv and site.txt into DIR (or DIR/NAME for [[case]] entries) and
// with --json one JSON object per site on standard output. Returns the exit
// status: 0, kExitUsage for a faulty file (nothing written), kExitOutputFailed
// when some file could not be written.
#pragma once

#include <cstddef>
#include <string>

#include "app/batch_options.h"
#include "core/site/site_inputs.h"
#include "core/site/site_result.h"

namespace km {

struct SiteComputation {
  site::SiteResult result;
  std::size_t evaluations = 0;  // source·node·wind evaluations
};

// The site's field with the grid's rows spread over all cores.
SiteComputation compute_site_on_all_cores(const site::SiteInputs& inputs);

int run_site(const BatchOptions& options);

}  // namespace km
