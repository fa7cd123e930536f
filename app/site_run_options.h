// Which options of `karmitas run` a site run applies: the ones it does not
// (yet) apply are refused with one line naming them, rather than ignored.
// One table row per option (site_run_options.cpp); the work that makes site
// runs apply one removes its row.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/batch_options.h"

namespace km {

// The line refusing the options given that a site run does not apply, or
// nothing when it applies all of them.
std::optional<std::string> site_run_refusal(const BatchOptions& options);

// The line refusing a run of site files and case files together, naming one
// of each and why.
std::string mixed_files_refusal(const std::vector<std::string>& site_files, const std::vector<std::string>& case_files);

}  // namespace km
