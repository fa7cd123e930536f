// The map's view of a site calculation's results: one conversion, so the
// maps, files and screen never read the calculation's types themselves.
#pragma once

#include <array>
#include <optional>

#include "core/field_map/field_map.h"
#include "core/site/site_result.h"

namespace km {

// `origin`: the site's (0, 0) in its `crs` (the case file's `origin`), if given.
SiteMap site_map_from(const site::SiteResult& result, const std::optional<std::array<double, 2>>& origin);

const char* method_name(site::Method method);

}  // namespace km
