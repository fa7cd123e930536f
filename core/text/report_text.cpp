/*
 * Builds report text in one buffer: print sends the literal stretches of a format through put,
 * which stores each LF as CR LF, and appends the formatted numbers directly between them.
 */
#include "core/text/report_text.h"

#include <cstring>

#include "core/text/number_text.h"

namespace km {
namespace {

// Leaves i on the first non-digit and gives 0 when there are no digits, so "%f" has width 0 and
// "%5.f" has precision 0.
int digits_at(std::string_view s, std::size_t& i) {
  int n = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
  return n;
}

}  // namespace

void ReportText::put(std::string_view text) {
  for (;;) {
    const auto* lf = static_cast<const char*>(std::memchr(text.data(), '\n', text.size()));
    if (lf == nullptr) break;
    const auto n = static_cast<std::size_t>(lf - text.data());
    bytes_.append(text.data(), n);
    bytes_ += "\r\n";
    text.remove_prefix(n + 1);
  }
  bytes_.append(text);
}

void ReportText::print(std::string_view format, std::initializer_list<double> values) {
  const double* value = values.begin();
  std::size_t i = 0;
  while (i < format.size()) {
    const std::size_t percent = format.find('%', i);
    put(format.substr(i, percent == std::string_view::npos ? std::string_view::npos : percent - i));
    if (percent == std::string_view::npos) return;
    i = percent + 1;
    const int width = digits_at(format, i);
    int precision = 6;
    // ++i steps over the point first; "%8.2f" gives width 8 and precision 2.
    if (i < format.size() && format[i] == '.') precision = digits_at(format, ++i);
    const char conversion = i < format.size() ? format[i++] : '\0';
    if (conversion == '%') {
      bytes_ += '%';
      continue;
    }
    // Missing values print as 0 and surplus ones are ignored; "%%" uses up none.
    const double v = value != values.end() ? *value++ : 0.0;
    if (conversion == 'd')
      append_whole(bytes_, static_cast<long>(v));
    else
      append_fixed(bytes_, v, precision, width);
  }
}

}  // namespace km
