// Writing a case file of one case: [emission] and [dispersion], one key per
// line with its meaning and unit as a comment; what parse_case_text reads
// back to the same values.
#pragma once

#include <string>
#include <string_view>

#include "cases/case_set.h"
#include "core/result.h"

namespace km {

// Only the fields `given` in each table; a table without any is left out.
// `heading`: comment lines put first (each line gets "# ").
std::string case_file_text(const std::optional<EmissionCase>& emission, const std::optional<DispersionCase>& dispersion,
                           std::string_view heading);

// `old_text`, a case file of one case, with the values of the fields
// `given` written back: a value that reads to another one is replaced in
// place (keeping the comment after it), a key the file lacks is appended to
// its table (a table the file lacks, at the end), and everything else stays
// as it was: comments, blank lines, the order of the keys. The failure when
// `old_text` is no longer a case file the merge can read.
Result<std::string> updated_case_file_text(std::string_view old_text, const std::optional<EmissionCase>& emission,
                                           const std::optional<DispersionCase>& dispersion);

// A case file with every key: the document's worked examples (the VTI
// example and dispersion example A), for copying and editing.
std::string case_template();

}  // namespace km
