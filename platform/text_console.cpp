#include "platform/text_console.h"

#include <unistd.h>

#include <string>

#include "core/text/cp866.h"

namespace km {

bool stdout_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

StreamTextConsole::~StreamTextConsole() {
  if (!written_) return;
  if (terminal_)
    std::fprintf(out_, "\x1b[%d;1H", last_row_ + 1);
  else if (column_ > 1)
    std::fputc('\n', out_);
  std::fflush(out_);
}

void StreamTextConsole::clear() {
  if (terminal_) {
    std::fputs("\x1b[2J\x1b[H", out_);
    last_row_ = 0;
  } else {
    // A log cannot be cleared: the new page starts on a fresh line.
    if (column_ > 1) std::fputc('\n', out_);
    row_ = 1;
    column_ = 1;
  }
  std::fflush(out_);
}

void StreamTextConsole::write_at(int column, int row, std::string_view cp866_text) {
  if (column < 1) column = 1;
  if (row < 1) row = 1;
  written_ = true;
  const std::string utf8 = cp866_to_utf8(cp866_text);
  if (terminal_) {
    std::fprintf(out_, "\x1b[%d;%dH%s", row, column, utf8.c_str());
    if (row > last_row_) last_row_ = row;
  } else {
    if (row > row_) {
      for (int r = row_; r < row; ++r) std::fputc('\n', out_);
      row_ = row;
      column_ = 1;
    } else if (row < row_ || column < column_) {
      // Going back up or left cannot be shown in a log: start a new line.
      std::fputc('\n', out_);
      row_ = row;
      column_ = 1;
    }
    for (; column_ < column; ++column_) std::fputc(' ', out_);
    std::fputs(utf8.c_str(), out_);
    column_ += static_cast<int>(cp866_text.size());
  }
  std::fflush(out_);
}

}  // namespace km
