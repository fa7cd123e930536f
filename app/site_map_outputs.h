// The maps of a site run: per substance and group isolines-CODE.geojson,
// field-CODE.asc, map-CODE.svg, .png and .pdf, and the site document
// site.html and site.pdf, written into the site's directory.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/site/site_result.h"

namespace km {

// Each failure (a file not written) goes to `failed` as one line; the other files are still written.
void write_site_maps(const site::SiteResult& result, const std::filesystem::path& dir,
                     const std::function<void(const std::string&)>& failed);

}  // namespace km
