// What the case readers share (cases/ only): the text parsed as a case file
// is, its syntax judged first where the TOML parser cannot test characters,
// and the words of their messages.
#pragma once

#include <toml++/toml.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cases/field_value.h"
#include "core/result.h"

namespace km {

// The parsed text, or "FILE:LINE:COLUMN: ..." for its first syntax error.
Result<toml::table> parse_toml_text(std::string_view text, std::string_view file_name);

// The number a value holds (a TOML integer or floating-point value), if it
// holds one; the same as a double.
std::optional<FileNumber> file_number(const toml::node& node);
std::optional<double> file_double(const toml::node& node);

// "a string", "an integer", ... for messages.
std::string_view toml_type_name(toml::node_type type);

// The text with control characters shown as \xNN, cut when long.
std::string printable_text(std::string_view text, std::size_t limit = 64);

}  // namespace km
