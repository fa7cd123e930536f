// What the C++ library of Emscripten 3.1.6 (libc++ 13) lacks of C++20 and
// the code uses: std::bit_cast and the floating-point overloads of
// std::to_chars and std::from_chars. The browser build includes this header
// in every source (CMakeLists.txt), so the code stays as it is natively.
// The conversions are built on the C library's exact
// conversions, giving the same text and values as the native library:
// fixed and general with a precision are printf's %.*f and %.*g (the C++
// standard defines them so), the shortest form is the fewest significant
// digits that read back to the same value, written fixed or scientific,
// whichever is shorter (fixed on a tie).
#pragma once

#include <bit>
#include <charconv>

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000 && !defined(KARMITAS_CHARCONV_FLOATS)
#define KARMITAS_CHARCONV_FLOATS 1

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace karmitas_charconv {

inline std::to_chars_result copy_out(char* first, char* last, const char* text, std::size_t n) {
  if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc{}};
}

inline std::to_chars_result printed(char* first, char* last, const char* format, int precision, double value) {
  char text[400];
  const int n = std::snprintf(text, sizeof text, format, precision, value);
  if (n < 0 || n >= static_cast<int>(sizeof text)) return {last, std::errc::value_too_large};
  return copy_out(first, last, text, static_cast<std::size_t>(n));
}

// The shortest text that reads back as `value`: digits and exponent from
// %.*e at the fewest digits that round-trip, then the shorter layout.
template <typename Float>
std::to_chars_result shortest(char* first, char* last, Float value) {
  if (std::isnan(value))
    return copy_out(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
  if (std::isinf(value)) return copy_out(first, last, value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3);
  const bool negative = std::signbit(value);
  if (value == 0) return copy_out(first, last, negative ? "-0" : "0", negative ? 2 : 1);
  const double magnitude = std::fabs(static_cast<double>(value));
  const int most = sizeof(Float) == 4 ? 9 : 17;
  char sci[64];
  for (int digits = 1; digits <= most; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, magnitude);
    const bool same = sizeof(Float) == 4 ? std::strtof(sci, nullptr) == static_cast<float>(magnitude)
                                         : std::strtod(sci, nullptr) == magnitude;
    if (same) break;
  }
  // sci is d[.ddd]e±XX
  const char* e = std::strchr(sci, 'e');
  std::string digits(1, sci[0]);
  if (sci[1] == '.') digits.append(sci + 2, static_cast<std::size_t>(e - (sci + 2)));
  const int exponent = std::atoi(e + 1);
  const int n = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (n > 1) scientific += "." + digits.substr(1);
  char exp_text[16];
  std::snprintf(exp_text, sizeof exp_text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += exp_text;

  std::string fixed;
  if (exponent >= 0) {
    if (n <= exponent + 1) {
      fixed = digits + std::string(static_cast<std::size_t>(exponent + 1 - n), '0');
    } else {
      fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
              digits.substr(static_cast<std::size_t>(exponent + 1));
    }
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  std::string text = negative ? "-" : "";
  text += fixed.size() <= scientific.size() ? fixed : scientific;
  return copy_out(first, last, text.data(), text.size());
}

inline std::to_chars_result with_precision(char* first, char* last, double value, std::chars_format format,
                                           int precision) {
  if (format == std::chars_format::fixed) return printed(first, last, "%.*f", precision, value);
  if (format == std::chars_format::scientific) return printed(first, last, "%.*e", precision, value);
  return printed(first, last, "%.*g", precision, value);
}

// [-]digits[.digits] and, when the format allows it, an exponent: the
// pattern from_chars accepts; strtod converts it (correctly rounded).
inline std::from_chars_result parse(const char* first, const char* last, double& value, std::chars_format format) {
  const char* p = first;
  if (p < last && *p == '-') ++p;
  const char* digits_start = p;
  while (p < last && *p >= '0' && *p <= '9') ++p;
  bool any = p > digits_start;
  if (p < last && *p == '.') {
    const char* fraction = ++p;
    while (p < last && *p >= '0' && *p <= '9') ++p;
    any = any || p > fraction;
    if (!any) p = fraction - 1;
  }
  if (!any) return {first, std::errc::invalid_argument};
  if ((format & std::chars_format::scientific) == std::chars_format::scientific && p < last &&
      (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    const char* exp_digits = q;
    while (q < last && *q >= '0' && *q <= '9') ++q;
    if (q > exp_digits) p = q;
  }
  const std::string text(first, p);
  errno = 0;
  const double converted = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE) return {p, std::errc::result_out_of_range};
  value = converted;
  return {p, std::errc{}};
}

}  // namespace karmitas_charconv

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value) {
  return karmitas_charconv::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
  return karmitas_charconv::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  return karmitas_charconv::with_precision(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
  return karmitas_charconv::with_precision(first, last, value, format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
  return karmitas_charconv::parse(first, last, value, format);
}

}  // namespace std

#endif
