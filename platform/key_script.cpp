/*
 * Turns script text into the flat list of codes a keyboard would deliver. parse_key_script cuts
 * the text into lines and parse_line appends each line's codes to one shared vector, so the order
 * in the text is the order of the keys. The first failure ends the parse and is returned in place
 * of the codes. A braced token is tried as a number before it is looked up as a name; any other
 * character is decoded, checked and encoded to CP866.
 */
#include "platform/key_script.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <utility>

#include "core/text/cp866.h"
#include "core/text/utf8_cut.h"
#include "platform/key_codes.h"

namespace km {
namespace {

struct NamedKey {
  std::string_view name;
  std::array<int, 2> codes;
  // Entries of `codes` to send; the 0 padding a one-code key must stay out, as 0 announces an
  // extended key.
  int count;
};

constexpr std::array<NamedKey, 12> kNamedKeys = {{
    {"Enter", {keys::kEnter, 0}, 1},
    {"Esc", {keys::kEsc, 0}, 1},
    {"Backspace", {keys::kBackspace, 0}, 1},
    {"Space", {keys::kSpace, 0}, 1},
    {"Up", {keys::kExtended, keys::kUp}, 2},
    {"Down", {keys::kExtended, keys::kDown}, 2},
    {"Left", {keys::kExtended, keys::kLeft}, 2},
    {"Right", {keys::kExtended, keys::kRight}, 2},
    {"Shift+Up", {keys::kExtended, keys::kShiftUp}, 2},
    {"Shift+Down", {keys::kExtended, keys::kShiftDown}, 2},
    {"Shift+Left", {keys::kExtended, keys::kShiftLeft}, 2},
    {"Shift+Right", {keys::kExtended, keys::kShiftRight}, 2},
}};

// A script token longer than this is cut in messages.
constexpr std::size_t kShownTokenLength = 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Counting '\r' as blank lets files with CRLF line ends parse; '\n' never arrives, since the
// caller splits on it.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool all_digits(std::string_view s) {
  // Keeps "{}" from being read as code 0; it fails as an unknown name instead.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string shown(std::string_view token) {
  if (token.size() <= kShownTokenLength) return std::string(token);
  return std::string(utf8_prefix(token, kShownTokenLength)) + "...";
}

std::string hex_bytes(std::string_view bytes) {
  std::string out;
  // Taken as unsigned, a byte such as 0xD0 prints as "D0" and not sign-extended, so space, two
  // digits and NUL fit the buffer.
  for (unsigned char b : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%s%02X", out.empty() ? "" : " ", b);
    out += hex;
  }
  return out;
}

// The value of a decimal code, judged by its value and not its digit count;
// nothing when it is above 255.
std::optional<int> key_code_value(std::string_view digits) {
  const auto first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return 0;
  digits.remove_prefix(first);
  // With leading zeros gone, four digits mean at least 1000, so the conversion below cannot
  // overflow: "0065" gives 65, "256" fails the later test.
  if (digits.size() > 3) return std::nullopt;
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (value > 255) return std::nullopt;
  return value;
}

// The shortest-form check of a decoded UTF-8 sequence of `length` bytes:
// overlong forms, surrogates and values above U+10FFFF are not characters.
bool is_valid_utf8(char32_t cp, std::size_t length, std::string_view bytes) {
  if (cp == 0xFFFD && bytes != "\xEF\xBF\xBD") return false;       // the decoder's mark of a malformed sequence
  if (static_cast<unsigned char>(bytes[0]) >= 0xF8) return false;  // no lead byte of any length
  // A two-byte sequence that decodes to 0x41 has a shortest length of 1 and is refused.
  const std::size_t shortest = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  if (length != shortest) return false;
  if (cp >= 0xD800 && cp <= 0xDFFF) return false;
  return cp <= 0x10FFFF;
}

// Parses one line, appending its codes to `out`; the failure says what is
// wrong.
Result<void> parse_line(std::string_view line, std::vector<int>& out) {
  std::size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  // Tested only at the line's first non-blank, so in "{Up} #" the '#' is a typed key.
  if (i < line.size() && line[i] == '#') return {};
  while (i < line.size()) {
    const char c = line[i];
    if (is_blank(c)) {
      ++i;
      continue;
    }
    if (c == '\0') return Failure{"a NUL byte is no key (write {0} for code 0)"};
    if (c == '{') {
      const std::size_t close = line.find('}', i + 1);
      if (close == std::string_view::npos) return Failure{"unclosed '{'"};
      const std::string_view name = line.substr(i + 1, close - i - 1);
      i = close + 1;
      if (all_digits(name)) {
        const auto value = key_code_value(name);
        if (!value) return Failure{"key code " + shown(name) + " is above 255"};
        out.push_back(*value);
        continue;
      }
      bool found = false;
      for (const NamedKey& key : kNamedKeys) {
        if (key.name == name) {
          out.insert(out.end(), key.codes.begin(), key.codes.begin() + key.count);
          found = true;
          break;
        }
      }
      if (!found) return Failure{"unknown key name {" + shown(name) + "}"};
      continue;
    }
    // One character, typed as its CP866 code.
    std::size_t next = i;
    const char32_t cp = cp866_detail::decode_utf8(line, next);
    const std::string_view bytes = line.substr(i, next - i);
    i = next;
    if (!is_valid_utf8(cp, bytes.size(), bytes)) return Failure{"invalid UTF-8 (bytes " + hex_bytes(bytes) + ")"};
    const char encoded = cp866_detail::encode_char(cp);
    if (encoded == '?' && cp != U'?') return Failure{"character '" + std::string(bytes) + "' has no CP866 code"};
    // Without the unsigned step, codes from 128 up would turn negative where char is signed.
    out.push_back(static_cast<unsigned char>(encoded));
  }
  return {};
}

}  // namespace

Result<std::vector<int>> parse_key_script(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<int> codes;
  int line_number = 0;
  std::size_t start = 0;
  // With `<=`, empty text still counts as one line; the last line sets `start` to size + 1, which
  // ends the loop.
  while (start <= text.size()) {
    ++line_number;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    KM_TRY(prefixed(std::to_string(line_number) + ": ", parse_line(text.substr(start, end - start), codes)));
    start = end + 1;
  }
  return codes;
}

}  // namespace km
