// Key scripts: text files that stand in for the keyboard.
//
//   {Enter} {Esc} {Backspace} {Space}   13, 27, 8, 32
//   {Up} {Down} {Left} {Right}          two codes each: 0, then 72/80/75/77
//   {Shift+Up} {Shift+Down}             Shift with an arrow: 0, then 200/208/203/205
//   {Shift+Left} {Shift+Right}
//   {NN}                                the raw code NN (decimal, value 0-255)
//   any other non-blank character       typed as itself (its CP866 code)
//
// Whitespace between tokens is skipped; a line whose first non-blank
// character is '#' is a comment. Names are case-sensitive. A UTF-8 byte-order
// mark at the start is skipped; malformed UTF-8 (overlong forms, surrogates,
// values above U+10FFFF) and NUL bytes are errors.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace km {

// The key codes, or the first fault as "LINE: what" (lines from 1).
Result<std::vector<int>> parse_key_script(std::string_view utf8_text);

}  // namespace km
