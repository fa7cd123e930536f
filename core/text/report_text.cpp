#include "core/text/report_text.h"

#include <cstdarg>
#include <cstdio>

namespace km {

void ReportText::put(std::string_view text) {
  for (char c : text) {
    if (c == '\n') bytes_ += '\r';
    bytes_ += c;
  }
}

void ReportText::printf(const char* format, ...) {
  char buffer[512];
  std::va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof buffer) {
    put(std::string_view(buffer, static_cast<std::size_t>(n)));
    return;
  }
  std::string wide(static_cast<std::size_t>(n) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(wide.data(), wide.size(), format, args);
  va_end(args);
  wide.resize(static_cast<std::size_t>(n));
  put(wide);
}

}  // namespace km
