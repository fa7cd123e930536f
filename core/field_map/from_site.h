// The map's view of a site calculation's results: one conversion, so the
// maps, files and screen never read the calculation's types themselves.
#pragma once

#include "core/field_map/field_map.h"
#include "core/site/site_inputs.h"
#include "core/site/site_result.h"

namespace km {

// Every layer at the site's levels; the printed maps' scale the largest that fits.
SiteMap site_map_from(const site::SiteResult& result);

// The same with what only the inputs hold: each substance's and group's own
// levels and the scale the site asks for.
SiteMap site_map_from(const site::SiteResult& result, const site::SiteInputs& inputs);

}  // namespace km
