#include "cases/json_float.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include <nlohmann/detail/conversions/to_chars.hpp>

namespace km {
namespace {

// The digits are built in registers, eight ASCII bytes at a time, the first
// digit in the lowest byte, and stored eight bytes at once.
static_assert(std::endian::native == std::endian::little, "the digit bytes are laid out for a little-endian machine");

constexpr std::uint64_t kZeros = 0x3030303030303030;  // "00000000"

// Four decimal digits as text, 0000 to 9999, the first in the lowest byte:
// 40 KB, mostly in the first-level cache while a case's numbers are written.
constexpr auto kQuads = [] {
  std::array<std::uint32_t, 10000> q{};
  for (unsigned k = 0; k < 10000; ++k)
    q[k] = ('0' + k / 1000) | ('0' + k / 100 % 10) << 8 | ('0' + k / 10 % 10) << 16 |
           static_cast<std::uint32_t>('0' + k % 10) << 24;
  return q;
}();

// The eight decimal digits of n < 10^8 as text, leading zeros included: two
// looked-up quadruples of digits (fewer steps than splitting them apart).
std::uint64_t eight_digits(std::uint32_t n) {
  const std::uint32_t high = n / 10000, low = n % 10000;
  return std::uint64_t{kQuads[high]} | std::uint64_t{kQuads[low]} << 32;
}

void store(char* out, std::uint64_t bytes) { std::memcpy(out, &bytes, sizeof bytes); }

// The shortest digits of a value: value = digits · 10^exponent, no leading
// or trailing zeros in the digits.
struct Shortest {
  std::uint64_t head = 0;  // the first (up to) eight digits as text, the first in the lowest byte
  char ninth = 0;          // the ninth digit, when count is 9
  int count = 0;           // at most nine: a float's shortest digits never need more
  int exponent = 0;
};

// The digits of 0 < d < 10^9, d below 10^8 or not a multiple of ten (as the
// callers' digits are: a whole float is below 2^24, and the candidates they
// choose among hold no multiple of ten). Without branches on the number of digits (a
// value's count of digits is as good as random: a branch on it would be
// mispredicted every other value); the ninth digit and its byte are always
// written, beyond the digits when there are fewer.
// Inlined into its callers (as narrow_fraction_digits is), so that the digits
// stay in registers rather than going through a returned structure.
[[gnu::always_inline]] inline Shortest from_integer(std::uint64_t d, int exponent) {
  constexpr std::uint64_t kNineDigits = 100000000;
  const bool nine = d >= kNineDigits;
  const std::uint64_t tenth = d / 10;
  const std::uint64_t text = eight_digits(static_cast<std::uint32_t>(nine ? tenth : d));
  const std::uint64_t values = text - kZeros;  // a zero byte for each zero digit; not all zero
  const int leading = std::countr_zero(values) / 8;
  const int trailing = nine ? 0 : std::countl_zero(values) / 8;
  Shortest s;
  s.head = text >> (8 * leading);
  s.ninth = static_cast<char>('0' + (d - 10 * tenth));
  s.count = nine ? 9 : 8 - leading - trailing;
  s.exponent = exponent + trailing;
  return s;
}

// The digits from place `from` (0 < from < count) on, at `out`, eight bytes
// of room beyond them.
void store_tail(char* out, const Shortest& s, int from) {
  store(out, s.head >> (8 * from));
  out[8 - from] = s.ninth;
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

// fraction_digits for most fractions, in fewer steps: not a power of two,
// and 2^-59 <= 2^e, so that 10^-q stays below 2^60 and every shift below 64.
constexpr int kLowestNarrowExponent = -59;

// x >> s for 0 < s < 64, when the result fits 64 bits.
std::uint64_t shifted(unsigned __int128 x, int s) {
  return static_cast<std::uint64_t>(x) >> s | static_cast<std::uint64_t>(x >> 64) << (64 - s);
}

[[gnu::always_inline]] inline Shortest narrow_fraction_digits(const Binary& b) {
  const int q = (b.e * 78913) >> 18;  // floor(e · log10 2)
  const auto scale = static_cast<std::uint64_t>(kPowersOfTen[static_cast<std::size_t>(-q)]);
  // The value is 2m · 10^-q in units of 2^s (s = 1 - e), the interval's ends
  // a unit of 10^-q either side. In candidates (units of 10^q), that unit is
  // under five: the whole part once, the ends and the rounding from the
  // remainder in 64 bits.
  const int s = 1 - b.e;
  const unsigned __int128 value = static_cast<unsigned __int128>(2 * std::uint64_t{b.m}) * scale;
  const std::uint64_t whole = shifted(value, s);
  const std::uint64_t rest = static_cast<std::uint64_t>(value) & ((std::uint64_t{1} << s) - 1);
  const std::uint64_t lowest = whole + 1 + static_cast<std::uint64_t>(static_cast<std::int64_t>(rest - scale) >> s);
  const std::uint64_t highest = whole + ((rest + scale - 1) >> s);
  const std::uint64_t nearest = std::clamp(whole + ((rest + (std::uint64_t{1} << (s - 1))) >> s), lowest, highest);
  // The interval is narrower than ten candidates: it holds at most one
  // multiple of ten, which, when there is one, has the fewest digits (its
  // own trailing zeros dropped); else the fewest are the candidates
  // themselves. Chosen without a branch: which it is, is as good as random.
  const std::uint64_t tens = highest / 10;
  const bool shorter = 10 * tens >= lowest;
  return from_integer(shorter ? tens : nearest, q + (shorter ? 1 : 0));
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

// nlohmann's layout of the digits (inlined like the digits themselves): plain
// up to 10^6 and down to 10^-4, else d.ddde±XX; a whole number ends in ".0".
// The digits go out in eight-byte stores (the room allows them), the end
// advanced by what counts.
[[gnu::always_inline]] inline char* laid_out(char* out, const Shortest& s) {
  constexpr int kLowestPlain = -4;
  constexpr int kHighestPlain = 6;  // std::numeric_limits<float>::digits10
  const int k = s.count;
  const int n = s.exponent + k;  // digits before the point
  if (k <= n && n <= kHighestPlain) {
    store(out, s.head);
    store(out + k, kZeros);
    out += n;
    *out++ = '.';
    *out++ = '0';
    return out;
  }
  if (0 < n && n <= kHighestPlain) {
    store(out, s.head);
    out[n] = '.';
    store_tail(out + n + 1, s, n);
    return out + k + 1;
  }
  if (kLowestPlain < n && n <= 0) {
    std::memcpy(out, "0.000000", 8);
    out += 2 - n;
    store(out, s.head);
    out[8] = s.ninth;
    return out + k;
  }
  *out++ = static_cast<char>(s.head);
  if (k > 1) {
    *out++ = '.';
    store_tail(out, s, 1);
    out += k - 1;
  }
  *out++ = 'e';
  return exponent_text(out, n - 1);
}

// json_float's work, inlined into it and into json_float_list's loop (where
// the registers it needs are set up once for the whole list).
[[gnu::always_inline]] inline char* write_float(char* out, float v) {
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
    const bool narrow = static_cast<float>(whole) != v && !b.lower_closer && b.e >= kLowestNarrowExponent;
    const Shortest s = narrow                           ? narrow_fraction_digits(b)
                       : static_cast<float>(whole) == v ? from_integer(whole, 0)
                                                        : fraction_digits(b);
    // For a narrow fraction grisu_may_differ comes down to its tie: the
    // boundaries' last digits lie below the candidates' (e - 1 < q). A whole
    // number below 2^24 is its own shortest digits, which it never changes:
    // the value's last digit is the digits' own, its neighbours at most one
    // apart.
    const bool whole_number = static_cast<float>(whole) == v;
    const bool differs = narrow         ? b.e + std::countr_zero(b.m) == s.exponent - 1
                         : whole_number ? false
                                        : grisu_may_differ(b, s);
    if (!differs) return laid_out(out, s);
  }
  return nlohmann::detail::to_chars(out, out + kJsonFloatChars - 1, v);
}

}  // namespace

char* json_float(char* out, float v) { return write_float(out, v); }

char* json_float_list(char* out, const float* values, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) *out++ = ',';
    out = write_float(out, values[k]);
  }
  return out;
}

}  // namespace km
