// Whether a file is a site file rather than a case file: its parsed top level
// has a `site` table ([site], [ site ] and ["site"] alike), or one of its
// [[case]] entries has one ([case.site]). `karmitas run` and `karmitas map`
// both ask this (the parsed tables: cases/site_root.h).
#pragma once

#include <string>
#include <string_view>

namespace km {

// The text parsed; a text that is not TOML holds no site.
bool holds_site(std::string_view text);

// The file read within the case files' size cap and parsed; an unreadable
// file, one above the cap or one that is not TOML is no site file (the case
// reader then says why). A file whose bytes cannot spell the key `site` is
// refused while it streams by, without being held whole.
bool is_site_file(const std::string& path);

}  // namespace km
