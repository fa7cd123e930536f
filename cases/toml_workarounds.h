// Where toml++ 3.3 needs help, on the text alone (no parsing here):
//  - code points it cannot test as whitespace (its table for them reaches an
//    "unreachable" branch): the syntax is judged first on a probe copy with
//    stand-ins for them, and a line-ending backslash of a multi-line string
//    followed by one is refused;
//  - an invalid UTF-8 byte, which it reports at the character before;
//  - a decimal comma ("Bp = 111,1"), whose syntax error it words generally;
//  - a key given twice, which it quotes mangled when the key is quoted.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cases/file_message.h"

namespace km {

// The (line, column) of the first invalid UTF-8 byte at or after the start
// of `line`; nothing when there is none.
std::optional<std::pair<long, long>> invalid_utf8_at(std::string_view text, long line);

// The text with each untestable code point replaced by one of the same
// UTF-8 length that the reader tests safely and that is valid where the
// first was (in strings and comments) and invalid where it was invalid;
// nothing when the text has none. The lines and columns stay.
std::optional<std::string> probe_copy(std::string_view text);

// A syntax error found on the probe copy: the stand-ins its message quotes
// become the text's character at the fault. `first_line`: the text's first
// line in the file.
void restore_stand_ins(std::string_view text, FileFault& fault, long first_line);

// In valid TOML: a line-ending backslash of a multi-line basic string whose
// next character after the skipped whitespace is untestable. Lines count
// from the text's start.
std::optional<FileFault> untestable_after_backslash(std::string_view text);

// A syntax error at a decimal comma between digits: the message says so and
// shows the number with a point. `first_line`: the text's first line in the file.
void mend_decimal_comma(std::string_view text, FileFault& fault, long first_line = 1);

// A syntax error at a key given twice in its table ("cannot redefine
// existing ..."): the message names the key as the line writes it.
// `first_line`: the text's first line in the file.
void mend_redefined_key(std::string_view text, FileFault& fault, long first_line = 1);

}  // namespace km
