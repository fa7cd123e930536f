// A parsed file's top level as a site file's (cases/ only; see
// site_file_kind.h): a `site` table there, or in one of its [[case]] entries.
#pragma once

#include <toml++/toml.h>

namespace km {

bool holds_site(const toml::table& root);

}  // namespace km
