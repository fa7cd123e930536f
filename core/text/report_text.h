// Text of a DOS report file built record by record: records are written
// like fprintf, every line feed is stored as CR LF, and a value too wide for
// its field widens its line (nothing is cut).
#pragma once

#include <string>
#include <string_view>

namespace km {

class ReportText {
 public:
  void put(std::string_view text);
  __attribute__((format(printf, 2, 3))) void printf(const char* format, ...);
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

}  // namespace km
