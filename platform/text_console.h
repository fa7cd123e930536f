// The closing box on standard output. On a terminal the screen is cleared
// and each text placed at its column and row with ANSI sequences; otherwise
// (a pipe, a log) the texts come as plain lines in row order, each padded
// to its column, with empty lines for the rows skipped. Texts are converted
// from CP866 to UTF-8.
#pragma once

#include <cstdio>
#include <string_view>

#include "platform/machine.h"

namespace km {

class StreamTextConsole final : public TextConsole {
 public:
  StreamTextConsole(std::FILE* out, bool terminal) : out_(out), terminal_(terminal) {}
  // Ends the last line and leaves the cursor below the box.
  ~StreamTextConsole() override;

  void clear() override;
  void write_at(int column, int row, std::string_view cp866_text) override;

 private:
  std::FILE* out_;
  bool terminal_;
  // Plain output: the position after the last text written (row, column, from 1).
  int row_ = 1;
  int column_ = 1;
  // Terminal output: the lowest row written.
  int last_row_ = 0;
  bool written_ = false;
};

// The console of the program: standard output, a terminal or not.
bool stdout_is_terminal();

}  // namespace km
