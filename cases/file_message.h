// The one shape of a message about a place in a case or site file:
// "FILE:LINE: TEXT", and "FILE:LINE:COLUMN: TEXT" for a syntax error.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace km {

// A fault at a line of a file; readers keep the earliest one.
struct FileFault {
  long line = 0;
  std::optional<long> column;  // a syntax error's, counting characters from 1
  std::string text;
};

std::string file_message(std::string_view file, long line, std::string_view text);
std::string file_message(std::string_view file, const FileFault& fault);

}  // namespace km
