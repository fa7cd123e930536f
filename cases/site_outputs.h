// The files and the JSON of a site calculation: field.csv (every grid node),
// points.csv (the control points with their largest contributions),
// zones.csv, site.txt (a short UTF-8 summary) and one JSON object per site (the layout
// is described in docs/json.md). Every number written is finite.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "core/site/site_inputs.h"
#include "core/site/site_result.h"

namespace km {

std::string site_field_csv(const site::SiteResult& result);
// The same text in pieces of about a megabyte, each handed to `write` as it
// is made, so a large grid's file is never held whole; the first failure
// of `write` ends it.
Result<void> write_site_field_csv(const site::SiteResult& result,
                                  const std::function<Result<void>(std::string_view)>& write);
std::string site_points_csv(const site::SiteResult& result);
// zones.csv: per zone and layer its worst on the boundary and inside.
std::string site_zones_csv(const site::SiteResult& result);
std::string site_summary_text(const site::SiteInputs& inputs, const site::SiteResult& result);
// `name`: the [[case]] entry's name, "" for a file of one site.
std::string site_json_line(const site::SiteInputs& inputs, const site::SiteResult& result, const std::string& name);

}  // namespace km
