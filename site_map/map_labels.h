// The map screen's texts of the site's objects: names in the screen's code
// page with look-alikes for the characters it lacks, and labels shortened
// so that no two of them read the same.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace km {

// `utf8` in CP866 as the screen draws it: a character the code page lacks
// becomes its look-alike («» and „“” a quote, – and — a hyphen, … three
// points, the Ukrainian і a Latin i, …), else '?'.
std::string screen_text(std::string_view utf8);

// The labels of `names` (CP866): each cut to `columns` characters, and where
// two cut names read the same while the names differ, both as long as needed
// to tell them apart (at most the whole name). Names that are the same get
// their ordinal among them, " (2)", from the second on.
std::vector<std::string> unique_labels(const std::vector<std::string>& names, std::size_t columns);

}  // namespace km
