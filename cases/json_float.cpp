#include "cases/json_float.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include <nlohmann/detail/conversions/to_chars.hpp>

namespace km {
namespace {

// The shortest digits of a value: value = digits · 10^exponent, no leading
// or trailing zeros in `digits`.
struct Shortest {
  char digits[24] = {};  // room for laid_out's fixed-size copies
  int count = 0;
  int exponent = 0;
};

// The digits of `d` (at most nine once its trailing zeros are taken into the
// exponent).
Shortest from_integer(std::uint64_t d, int exponent) {
  while (d % 10 == 0) {
    d /= 10;
    ++exponent;
  }
  Shortest s;
  s.exponent = exponent;
  s.count = d >= 1000000000  ? 10
            : d >= 100000000 ? 9
            : d >= 10000000  ? 8
            : d >= 1000000   ? 7
            : d >= 100000    ? 6
            : d >= 10000     ? 5
            : d >= 1000      ? 4
            : d >= 100       ? 3
            : d >= 10        ? 2
                             : 1;
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  int i = s.count;
  auto n = static_cast<std::uint32_t>(d);  // nine digits at most
  for (; n >= 10; n /= 100) {
    i -= 2;
    std::memcpy(s.digits + i, kPairs + 2 * (n % 100), 2);
  }
  if (i > 0) s.digits[0] = static_cast<char>('0' + n);
  return s;
}

// The float's bits as m · 2^e.
struct Binary {
  std::uint32_t m;
  int e;
  bool lower_closer;  // a power of two: the float below is half as far as the one above
};

Binary binary(float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (biased == 0) return {fraction, -149, false};
  return {fraction | 0x800000, biased - 150, fraction == 0 && biased > 1};
}

// The floats whose shortest digits are found exactly with 128-bit integers
// below: fractions from 2^-60 up (whole numbers below 2^24 are their own
// digits).
constexpr float kLowestExact = 0x1p-60f;

// 10^k for the k fraction_digits needs (up to 28 at 2^-60).
constexpr auto kPowersOfTen = [] {
  std::array<unsigned __int128, 32> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
  return p;
}();

// The fewest digits strictly inside the float's rounding interval, the one
// nearest to it among them: the interval's ends are (4m ∓ 2) · 2^(e-2), the
// nearer lower end of a power of two (4m - 1) · 2^(e-2). For a fraction
// (e < 0) at least 2^-60, so that every product fits 128 bits.
Shortest fraction_digits(const Binary& b) {
  using u128 = unsigned __int128;
  const int shift = 2 - b.e;
  const std::uint64_t low = 4 * std::uint64_t{b.m} - (b.lower_closer ? 1 : 2);
  const std::uint64_t high = 4 * std::uint64_t{b.m} + 2;
  // The power of ten just below the interval's width (2^e, or 3/4 of it
  // for a power of two: then one lower), so that a candidate exists.
  int q = ((b.e * 78913) >> 18) - (b.lower_closer ? 1 : 0);  // floor(e · log10 2)
  u128 scale = kPowersOfTen[static_cast<std::size_t>(-q)];
  std::uint64_t lowest = static_cast<std::uint64_t>((u128{low} * scale) >> shift) + 1;
  std::uint64_t highest = static_cast<std::uint64_t>((u128{high} * scale - 1) >> shift);
  // Fewer digits while a multiple of ten stays inside.
  while (highest / 10 >= (lowest - 1) / 10 + 1) {
    lowest = (lowest - 1) / 10 + 1;
    highest /= 10;
    ++q;
  }
  scale = kPowersOfTen[static_cast<std::size_t>(-q)];
  const u128 half = u128{1} << (shift - 1);
  std::uint64_t nearest = static_cast<std::uint64_t>((u128{4 * std::uint64_t{b.m}} * scale + half) >> shift);
  nearest = std::clamp(nearest, lowest, highest);
  return from_integer(nearest, q);
}

// The power of ten of the last non-zero decimal digit of odd · 2^k (odd
// odd): k itself below 1 (the digits end in a 5 there), else the integer's
// trailing zeros.
int last_digit_place(std::uint32_t odd, int k) {
  if (k < 0) return k;
  int zeros = 0;
  while (zeros < k && odd % 5 == 0) {
    odd /= 5;
    ++zeros;
  }
  return zeros;
}

// Whether nlohmann's Grisu2 may choose other digits than the shortest, nearest
// ones: when the value lies exactly halfway between two candidates one digit
// shorter than itself (it takes the upper one, std::to_chars the even one),
// and when the candidate lies exactly on the rounding boundary to a
// neighbouring float (it keeps off the boundary and gives more digits).
// Checked against that routine over every float: outside these cases the
// two agree.
bool grisu_may_differ(const Binary& b, const Shortest& s) {
  const std::uint32_t m = b.m;
  const int e = b.e;
  const int zeros = std::countr_zero(m);
  if (last_digit_place(m >> zeros, e + zeros) == s.exponent - 1) return true;
  if (last_digit_place(2 * m + 1, e - 1) >= s.exponent) return true;
  if (b.lower_closer) return last_digit_place(4 * m - 1, e - 2) >= s.exponent;
  return last_digit_place(2 * m - 1, e - 1) >= s.exponent;
}

char* exponent_text(char* out, int e) {
  *out++ = e < 0 ? '-' : '+';
  if (e < 0) e = -e;
  if (e >= 100) *out++ = static_cast<char>('0' + e / 100);
  *out++ = static_cast<char>('0' + e / 10 % 10);
  *out++ = static_cast<char>('0' + e % 10);
  return out;
}

// nlohmann's layout of the digits: plain up to 10^6 and down to 10^-4, else
// d.ddde±XX; a whole number ends in ".0".
char* laid_out(char* out, const Shortest& s) {
  constexpr int kLowestPlain = -4;
  constexpr int kHighestPlain = 6;  // std::numeric_limits<float>::digits10
  // Fixed-size copies (the room allows them), advanced by what counts.
  constexpr std::size_t kCopy = 12;
  const int k = s.count;
  const int n = s.exponent + k;  // digits before the point
  if (k <= n && n <= kHighestPlain) {
    std::memcpy(out, s.digits, kCopy);
    std::memset(out + k, '0', 8);
    out += n;
    *out++ = '.';
    *out++ = '0';
    return out;
  }
  if (0 < n && n <= kHighestPlain) {
    std::memcpy(out, s.digits, kCopy);
    out[n] = '.';
    std::memcpy(out + n + 1, s.digits + n, kCopy);
    return out + k + 1;
  }
  if (kLowestPlain < n && n <= 0) {
    std::memcpy(out, "0.000000", 8);
    out += 2 - n;
    std::memcpy(out, s.digits, kCopy);
    return out + k;
  }
  *out++ = s.digits[0];
  if (k > 1) {
    *out++ = '.';
    std::memcpy(out, s.digits + 1, kCopy);
    out += k - 1;
  }
  *out++ = 'e';
  return exponent_text(out, n - 1);
}

}  // namespace

char* json_float(char* out, float v) {
  // From 2^24 up a float is a whole number with more digits than it needs.
  constexpr float kWholeFloats = 16777216.0f;
  if (std::signbit(v)) {
    *out++ = '-';
    v = -v;
  }
  if (v == 0) {
    std::memcpy(out, "0.0", 3);
    return out + 3;
  }
  if (v >= kLowestExact && v < kWholeFloats) {
    const Binary b = binary(v);
    const auto whole = static_cast<std::uint32_t>(v);
    const Shortest s = static_cast<float>(whole) == v ? from_integer(whole, 0) : fraction_digits(b);
    if (!grisu_may_differ(b, s)) return laid_out(out, s);
  }
  return nlohmann::detail::to_chars(out, out + kJsonFloatChars - 1, v);
}

}  // namespace km
