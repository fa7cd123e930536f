// Code page 866: the encoding of every screen and report text.
// Source files keep texts as readable UTF-8 literals; the _cp suffix converts
// a literal at compile time:  g.outtextxy(75, 465, "РАСЧЕТ ВЫБРОСОВ"_cp);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace km {

namespace cp866_detail {
// Unicode code points of CP866 bytes 0x80-0xFF.
inline constexpr std::array<char32_t, 128> kUpperHalf = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes give U+FFFD.
constexpr char32_t decode_utf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return 0xFFFD;
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
    ++i;
  }
  return cp;
}

// CP866 byte of a code point; '?' for characters the code page lacks.
constexpr char encode_char(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  for (std::size_t k = 0; k < kUpperHalf.size(); ++k)
    if (kUpperHalf[k] == cp) return static_cast<char>(0x80 + k);
  return '?';
}

constexpr std::size_t encoded_length(std::string_view utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size(); ++n) decode_utf8(utf8, i);
  return n;
}

template <std::size_t N>
struct Utf8Literal {
  char chars[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t k = 0; k < N; ++k) chars[k] = s[k];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

template <std::size_t N>
struct Cp866Literal {
  char chars[N + 1]{};
  constexpr std::string_view view() const { return {chars, N}; }
  constexpr operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  constexpr const char* c_str() const { return chars; }
};
}  // namespace cp866_detail

// Runtime conversions.
std::string to_cp866(std::string_view utf8);
std::string cp866_to_utf8(std::string_view cp866);
char32_t cp866_code_point(unsigned char byte);

inline namespace literals {
template <cp866_detail::Utf8Literal S>
consteval auto operator""_cp() {
  constexpr std::size_t n = cp866_detail::encoded_length(S.view());
  cp866_detail::Cp866Literal<n> out{};
  std::size_t i = 0, k = 0;
  while (i < S.view().size()) out.chars[k++] = cp866_detail::encode_char(cp866_detail::decode_utf8(S.view(), i));
  return out;
}
}  // namespace literals

namespace cp866_detail {
template <Utf8Literal S>
inline constexpr auto kStored = literals::operator""_cp<S>();
}  // namespace cp866_detail

inline namespace literals {
// The same bytes as a view of static storage, for constexpr tables:
//   constexpr std::string_view label = "ВИД ТОПЛИВА"_cpv;
template <cp866_detail::Utf8Literal S>
consteval std::string_view operator""_cpv() {
  return cp866_detail::kStored<S>.view();
}
}  // namespace literals

}  // namespace km
