// Writing a case file of one case: [emission] and [dispersion], one key per
// line with its meaning and unit as a comment; what parse_case_text reads
// back to the same values.
#pragma once

#include <string>
#include <string_view>

#include "cases/case_set.h"

namespace km {

// Only the fields `given` in each table; a table without any is left out.
// `heading`: comment lines put first (each line gets "# ").
std::string case_file_text(const std::optional<EmissionCase>& emission, const std::optional<DispersionCase>& dispersion,
                           std::string_view heading);

// A case file with every key: the document's worked examples (the VTI
// example and dispersion example A), for copying and editing.
std::string case_template();

}  // namespace km
