// A case file's number as a field's value: what the field's editor would
// have returned for an accepted entry, without its width limit.
//  - decimal fields: the 32-bit float of the number (beyond the float range:
//    the largest float), 0 becomes 1.0e-10 as a typed 0 does;
//  - whole-number fields: the whole number (a fraction is refused), held to
//    the 16-bit range as the editor holds typed digits, and refused outside
//    the field's accepted codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/fields/field_row.h"
#include "core/result.h"

namespace km {

// A number as the file holds it: a TOML integer or floating-point value.
using FileNumber = std::variant<std::int64_t, double>;

// The field's value, or the reason it has none: "KEY: ..." (no file or line).
Result<float> field_value(std::string_view key, EditorKind editor, const std::optional<CodeRange>& codes,
                          FileNumber number);

template <class Inputs>
Result<float> field_value(const FieldRow<Inputs>& row, FileNumber number) {
  return field_value(row.key, row.editor, row.codes, number);
}

// The number as a case file writes it: shortest text that reads back to the
// same 32-bit value ("111.1111", "1e-10"); whole numbers without a point.
std::string case_file_number(float value);

}  // namespace km
