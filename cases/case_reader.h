// Reading case files: TOML with a table [emission] and/or [dispersion] for
// one case, or [[case]] entries (each with an optional `name` and its own
// [case.emission] / [case.dispersion]) for many. Keys are the fields' keys
// of the field tables; a value is a number and becomes the field's value as
// the field's editor converts an accepted entry (see field_value.h).
//
// Any fault gives one line "FILE:LINE: ..." naming the key: a syntax error
// (with its column), an unknown key (with the nearest known key), a missing
// key, a value of the wrong type, a code outside its accepted set, a
// fraction in a whole-number field, a name that is not a plain file name.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "cases/case_set.h"
#include "core/result.h"

namespace km {

enum class KeysNeeded {
  Every,  // a batch run: every key of each calculation given (the rates only without [emission])
  Any,    // the forms' own file: each key given fills its field, the others start empty
};

// `file_name` is the name the messages give. A large text is parsed in parts
// on up to `workers` threads (0: one per core).
Result<CaseSet> parse_case_text(std::string_view text, std::string_view file_name, KeysNeeded needed,
                                unsigned workers = 0);

// A large file read part by part (see case_chunks.h). The head, the text
// before the first "[[case]]" line: fails as the whole file would for what it
// holds; true when it names "case" itself, so that only the whole text tells
// what the entries are.
Result<bool> check_case_head(std::string_view text, std::string_view file_name);

// A run of [[case]] entries that starts at line `first_line` of the file,
// its first entry number `first_number` there.
Result<std::vector<Case>> parse_case_entries(std::string_view text, std::string_view file_name, long first_line,
                                             std::size_t first_number, KeysNeeded needed);

Result<CaseSet> read_case_file(const std::filesystem::path& path, KeysNeeded needed, unsigned workers = 0);

}  // namespace km
