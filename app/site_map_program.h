// `karmitas map SITE.toml`: the site read and computed before the screen
// opens, then the map screen until Esc.
#pragma once

#include <functional>
#include <string>

#include "core/field_map/field_map.h"
#include "core/result.h"
#include "shell/app.h"

namespace km {

// The first site of the file (of its first [[case]] entry, if it has many).
Result<SiteMap> load_site_map(const std::string& path);

// Runs the map screen; returns the exit status (0 after Esc). Lines for
// standard error go to `report_error`.
int run_site_map_program(App& app, const SiteMap& site, const std::function<void(const std::string&)>& report_error);

}  // namespace km
