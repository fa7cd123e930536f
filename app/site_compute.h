// A site's field computed on every core: the grid's rows in bands, one
// thread per band.
#pragma once

#include "core/site/site_result.h"

namespace km {

site::SiteResult compute_site_in_parallel(const site::SiteInputs& inputs);

}  // namespace km
