// The map's view of a site calculation's results: one conversion, so the
// maps, files and screen never read the calculation's types themselves.
#pragma once

#include "core/field_map/field_map.h"
#include "core/site/site_result.h"

namespace km {

SiteMap site_map_from(const site::SiteResult& result);

}  // namespace km
