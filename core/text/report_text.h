// Text of a DOS report file built record by record: records are written
// like fprintf, every line feed is stored as CR LF, and a value too wide for
// its field widens its line (nothing is cut).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace km {

class ReportText {
 public:
  explicit ReportText(std::size_t expected_size = 0) { bytes_.reserve(expected_size); }
  void put(std::string_view text);
  // `format` with each "%W.Pf" (W and .P optional) or "%d" replaced by the
  // next of `values` and "%%" by "%", as fprintf writes it.
  void print(std::string_view format, std::initializer_list<double> values);
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

}  // namespace km
