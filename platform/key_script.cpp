#include "platform/key_script.h"

#include <array>
#include <charconv>
#include <utility>

#include "platform/cp866.h"

namespace km {
namespace {

struct NamedKey {
  std::string_view name;
  std::array<int, 2> codes;
  int count;
};

constexpr std::array<NamedKey, 8> kNamedKeys = {{
    {"Enter", {13, 0}, 1},
    {"Esc", {27, 0}, 1},
    {"Backspace", {8, 0}, 1},
    {"Space", {32, 0}, 1},
    {"Up", {0, 72}, 2},
    {"Down", {0, 80}, 2},
    {"Left", {0, 75}, 2},
    {"Right", {0, 77}, 2},
}};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Parses one line into `out`; returns an error text or nothing.
std::string parse_line(std::string_view line, std::vector<int>& out) {
  std::size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  if (i < line.size() && line[i] == '#') return {};
  while (i < line.size()) {
    const char c = line[i];
    if (is_blank(c)) {
      ++i;
      continue;
    }
    if (c == '{') {
      const std::size_t close = line.find('}', i + 1);
      if (close == std::string_view::npos) return "unclosed '{'";
      const std::string_view name = line.substr(i + 1, close - i - 1);
      i = close + 1;
      if (all_digits(name)) {
        if (name.size() > 3) return "key code " + std::string(name) + " is above 255";
        int value = 0;
        std::from_chars(name.data(), name.data() + name.size(), value);
        if (value > 255) return "key code " + std::string(name) + " is above 255";
        out.push_back(value);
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
      if (!found) return "unknown key name {" + std::string(name) + "}";
      continue;
    }
    // One character, typed as its CP866 code.
    std::size_t next = i;
    const char32_t cp = cp866_detail::decode_utf8(line, next);
    const std::string_view bytes = line.substr(i, next - i);
    i = next;
    const char encoded = cp866_detail::encode_char(cp);
    if (encoded == '?' && cp != U'?') return "character '" + std::string(bytes) + "' has no CP866 code";
    out.push_back(static_cast<unsigned char>(encoded));
  }
  return {};
}

}  // namespace

KeyScript parse_key_script(std::string_view text) {
  KeyScript script;
  int line_number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    ++line_number;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string error = parse_line(text.substr(start, end - start), script.codes);
    if (!error.empty()) {
      script.codes.clear();
      script.error = std::move(error);
      script.error_line = line_number;
      return script;
    }
    start = end + 1;
  }
  return script;
}

}  // namespace km
