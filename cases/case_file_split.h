// A TOML text parsed in parts that parse on their own: the text before the
// first "[[case]]" line, then runs of [[case]] entries, parsed on all cores
// when the file is large. Also the checks a text passes before the parser
// sees it (the probe copy they parse is split the same way).
#pragma once

#include <toml++/toml.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "cases/case_set.h"
#include "cases/file_message.h"

namespace km {

// A part of the text and what is read from it.
struct TextPart {
  TextPart(std::string_view text, long first_line) : text(text), first_line(first_line) {}
  std::string_view text;
  long first_line = 1;  // in the file
  toml::table root;
  std::optional<FileFault> syntax;
  const toml::array* entries = nullptr;  // its [[case]] entries in `root`
  std::size_t first_number = 1;          // of its first entry in the file
  std::vector<Case> cases;
  std::optional<FileFault> fault;
};

// The part's parsed tables; a syntax error goes to part.syntax, at its line
// in the file and the column of the character the parser stopped at.
toml::table parse_part(TextPart& part, std::string_view file_name);

// The text before the first "[[case]]" line and runs of about equal numbers
// of entries; a single part when the text is small or holds multi-line
// strings (a "[[case]]" line could then be inside one).
std::vector<TextPart> split_at_case_lines(std::string_view text, unsigned workers);

// Runs job(i) for i in [0, count) on up to `workers` threads; a job's
// exception (a lack of memory) goes to the caller.
void run_parallel(std::size_t count, unsigned workers, const std::function<void(std::size_t)>& job);

// Parses every part on up to `workers` threads; the first syntax error.
std::optional<FileFault> first_syntax_error(std::vector<TextPart>& parts, std::string_view file_name, unsigned workers);

// What the parser must not see: a text nested too deep for its recursion,
// and characters it cannot test. `first_line`: the text's first line in the
// file; a text from line 1 is the whole file and split as it would be.
std::optional<FileFault> refused_before_parsing(std::string_view text, std::string_view file_name, unsigned workers,
                                                long first_line);

}  // namespace km
