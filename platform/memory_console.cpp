/*
 * Stores the page as a sparse map from row number to CP866 text; reading a row never creates it.
 */
#include "platform/memory_console.h"

#include "core/text/cp866.h"

namespace km {

void MemoryConsole::write_at(int column, int row, std::string_view text) {
  if (column < 1 || row < 1) return;
  std::string& line = rows_[row];
  const std::size_t start = static_cast<std::size_t>(column - 1);
  // Pads with blanks up to the column: "ab" at column 5 of a new row gives four blanks, then ab.
  if (line.size() < start + text.size()) line.resize(start + text.size(), ' ');
  line.replace(start, text.size(), text);
}

std::string MemoryConsole::row_text(int row) const {
  const auto it = rows_.find(row);
  return it == rows_.end() ? std::string() : it->second;
}

std::string MemoryConsole::row_utf8(int row) const { return cp866_to_utf8(row_text(row)); }

}  // namespace km
