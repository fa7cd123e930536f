// Replacing a report file safely: the new text goes to a temporary file in
// the same directory, which is renamed over the old report only after a
// complete, checked write. On any failure the old report stays as it was and
// no partial file is left behind.
#pragma once

#include <filesystem>
#include <string_view>

namespace km {

// Writes `bytes` as the file `target`. False when the report could not be
// written; an existing report that is read-only counts as a failure and is
// left untouched.
bool replace_report_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace km
