// `karmitas map SITE.toml`: the site read and computed before the screen
// opens, then the map screen until Esc.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/field_map/field_map.h"
#include "core/result.h"
#include "shell/app.h"

namespace km {

// The site `name` of the file, else its first; of a file of many sites
// without a name, `report` gets a line naming the one shown and the others.
Result<SiteMap> load_site_map(const std::string& path, const std::optional<std::string>& name,
                              const std::function<void(const std::string&)>& report);

// Runs the map screen; returns the exit status (0 after Esc). Lines for
// standard error go to `report_error`.
int run_site_map_program(App& app, const SiteMap& site, const std::function<void(const std::string&)>& report_error);

}  // namespace km
