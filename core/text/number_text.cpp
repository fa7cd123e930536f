/*
 * Turns numbers into text, built in local buffers and then appended to a string. append_fixed
 * first tries fixed_exactly, which works in integers, and falls back to std::to_chars when that
 * returns nullptr. append_rounded picks the digits or decimals for a kind of quantity and hands
 * the value to append_significant or append_fixed; rounded_short trims the finished text.
 */
#include "core/text/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace km {
namespace {

// Room for the widest fixed text of a double (309 integer digits) with its decimals.
constexpr int kFixedRoom = 330;

void append_padded(std::string& out, const char* text, const char* end, int width) {
  const int n = static_cast<int>(end - text);
  if (n < width) out.append(static_cast<std::size_t>(width - n), ' ');
  out.append(text, end);
}

// The usual report number (a finite double below 2^64 / 10^precision, at
// most 9 decimals) exactly, from its binary value: round(|value| * 10^P),
// ties to even, as printf rounds. Returns the end of the text, or nullptr
// when `value` is outside that range.
char* fixed_exactly(char* text, double value, int precision) {
  if (!std::isfinite(value) || precision < 0 || precision > 9) return nullptr;
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased != 0) mantissa |= std::uint64_t{1} << 52;
  // 1.0 has biased 1023 and shift 52. Zero and subnormals get shift 1074, so the range check below
  // leaves them to the caller's fallback.
  const int shift = 1075 - (biased != 0 ? biased : 1);  // |value| = mantissa / 2^shift
  if (shift < 0 || shift > 120) return nullptr;
  // A 53-bit mantissa times at most 10^9 stays below 2^83, so the product is exact in 128 bits; a
  // higher precision limit must keep that true.
  unsigned __int128 scaled = mantissa;
  for (int k = 0; k < precision; ++k) scaled *= 10;
  unsigned __int128 units = scaled >> shift;
  if (shift > 0) {
    const unsigned __int128 rest = scaled - (units << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    // 0.125 at 2 decimals gives units 12 and a rest of exactly half; 12 is even and stays, so
    // 0.12. 0.375 gives 37 and a half; 37 is odd and goes up, so 0.38.
    if (rest > half || (rest == half && (units & 1) != 0)) ++units;
  }
  if (units >> 64 != 0) return nullptr;
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(units)).ptr;
  const int n = static_cast<int>(end - digits);
  char* p = text;
  if (std::signbit(value)) *p++ = '-';
  // Count of digits before the point. Units 50 at 3 decimals has n = 2, so whole is -1: a 0, the
  // point, one filler zero, then 50, giving 0.050.
  const int whole = n - precision;
  if (whole > 0) {
    p = std::copy(digits, digits + whole, p);
  } else {
    *p++ = '0';
  }
  if (precision > 0) {
    *p++ = '.';
    for (int k = whole; k < 0; ++k) *p++ = '0';
    p = std::copy(digits + std::max(whole, 0), end, p);
  }
  return p;
}

}  // namespace

void append_fixed(std::string& out, double value, int precision, int width) {
  char text[kFixedRoom + 64];
  char* end = fixed_exactly(text, value, precision);
  if (end == nullptr) end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision).ptr;
  append_padded(out, text, end, width);
}

void append_whole(std::string& out, long value) {
  char text[24];
  const auto r = std::to_chars(text, text + sizeof text, value);
  out.append(text, r.ptr);
}

std::string significant(double value, int digits) {
  std::string out;
  append_significant(out, value, digits);
  return out;
}

void append_significant(std::string& out, double value, int digits) {
  char text[kFixedRoom + 64];
  const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
  out.append(text, r.ptr);
}

void append_rounded(std::string& out, double value, Rounded what) {
  constexpr int kConcentrationDigits = 4, kCoordinateDigits = 7;
  constexpr int kShareDecimals = 3, kSpeedDecimals = 1;
  constexpr double kFullCircle = 360;
  if (!std::isfinite(value)) value = 0;
  switch (what) {
    case Rounded::Concentration:
    case Rounded::Coordinate:
      append_significant(out, value == 0 ? 0.0 : value,
                         what == Rounded::Concentration ? kConcentrationDigits : kCoordinateDigits);
      return;
    case Rounded::Direction: {
      double degrees = std::round(value);
      // Wrapping comes after rounding, so 359.6 becomes 360 and then 0; floor brings negatives up,
      // so -10 gives 350.
      degrees -= kFullCircle * std::floor(degrees / kFullCircle);
      append_fixed(out, degrees == 0 ? 0.0 : degrees, 0);
      return;
    }
    case Rounded::Share:
    case Rounded::Speed: {
      const int decimals = what == Rounded::Share ? kShareDecimals : kSpeedDecimals;
      // out may already hold text, so the sign test must look only at what this call appends.
      const std::size_t start = out.size();
      append_fixed(out, value, decimals);
      // "-0.000": a negative value that rounds to zero is written as zero.
      if (out[start] == '-' && out.find_first_not_of("0.", start + 1) == std::string::npos) out.erase(start, 1);
      return;
    }
  }
}

std::string rounded(double value, Rounded what) {
  std::string out;
  append_rounded(out, value, what);
  return out;
}

std::string rounded_short(double value, Rounded what) {
  std::string out = rounded(value, what);
  // Without a point the end zeros belong to the integer, as in 350. Text with an exponent is left
  // alone, since trimming 1.5e+10 would leave 1.5e+1.
  if (out.find('.') != std::string::npos && out.find('e') == std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  return out;
}

}  // namespace km
