#include "cases/toml_workarounds.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/text/cp866.h"

namespace km {
namespace {

// The length of the valid UTF-8 character at `i`; 0 when it is none.
std::size_t utf8_length(std::string_view text, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) return 1;
  const std::size_t n = b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  const auto b1 = static_cast<unsigned char>(text[i + 1]);
  // No overlong forms, no surrogates, nothing above U+10FFFF.
  const unsigned lowest = b0 == 0xE0 ? 0xA0 : b0 == 0xF0 ? 0x90 : 0x80;
  const unsigned highest = b0 == 0xED ? 0x9F : b0 == 0xF4 ? 0x8F : 0xBF;
  if (b1 < lowest || b1 > highest) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// Code points toml++ 3.3 cannot test as whitespace: its table for them
// reaches an "unreachable" branch. No valid TOML has them outside strings
// and comments, but the reader tests some characters of invalid text, and
// the first character after a line-ending backslash of a multi-line string.
bool untestable(char32_t cp) {
  return (cp >= 0xA1 && cp <= 0x499) || (cp >= 0x2C5E && cp <= 0x3057 && cp != 0x3000) ||
         (cp >= 0xFB26 && cp <= 0xFEFE);
}

// What the reader skips as whitespace and line ends (not the untestable ones).
bool toml_whitespace(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == '\r' || cp == '\n' || cp == 0xA0 || cp == 0x1680 || cp == 0x180E ||
         (cp >= 0x2000 && cp <= 0x200B) || cp == 0x202F || cp == 0x205F || cp == 0x2060 || cp == 0x3000 || cp == 0xFEFF;
}

// The UTF-8 bytes of the character at `line` and `column` (both from 1,
// columns counting characters); empty when there is none.
std::string_view character_at(std::string_view text, long line, long column) {
  std::size_t i = 0;
  for (long l = 1; l < line; ++l) {
    i = text.find('\n', i);
    if (i == std::string_view::npos) return {};
    ++i;
  }
  for (long c = 1; i < text.size() && text[i] != '\n'; ++c) {
    const std::size_t at = i;
    cp866_detail::decode_utf8(text, i);
    if (c == column) return text.substr(at, i - at);
  }
  return {};
}

}  // namespace

// The reader reports an invalid byte at the character before it, which for a
// byte that starts a line is the end of the line before: the search starts there.
std::optional<std::pair<long, long>> invalid_utf8_at(std::string_view text, long line) {
  std::size_t i = 0;
  for (long l = 1; l < line && i < text.size(); ++i)
    if (text[i] == '\n') ++l;
  for (long column = 1; i < text.size(); ++column) {
    const std::size_t n = utf8_length(text, i);
    if (n == 0) return std::pair{line, column};
    if (text[i] == '\n') {
      ++line;
      column = 0;
    }
    i += n;
  }
  return std::nullopt;
}

std::optional<std::string> probe_copy(std::string_view text) {
  std::optional<std::string> probe;
  for (std::size_t i = 0; i < text.size();) {
    // Plain ASCII, most of a case file, eight bytes at a time.
    if (std::uint64_t eight; i + sizeof eight <= text.size()) {
      std::memcpy(&eight, text.data() + i, sizeof eight);
      if ((eight & 0x8080808080808080) == 0) {
        i += sizeof eight;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t at = i;
    if (!untestable(cp866_detail::decode_utf8(text, i))) continue;
    if (!probe) probe.emplace(text);
    // U+0500 and U+E000, two and three bytes like the code points they stand for.
    probe->replace(at, i - at, i - at == 2 ? "\xD4\x80" : "\xEE\x80\x80");
  }
  return probe;
}

void restore_stand_ins(std::string_view text, FileFault& fault, long first_line) {
  // The search goes on after each replacement, which may itself hold a stand-in.
  std::string original(character_at(text, fault.line - first_line + 1, fault.column.value_or(0)));
  if (original.empty()) original.assign(1, '?');
  for (const char* stand_in : {"\xD4\x80", "\xEE\x80\x80"})
    for (std::size_t at = 0; (at = fault.text.find(stand_in, at)) != std::string::npos; at += original.size())
      fault.text.replace(at, std::strlen(stand_in), original);
}

void mend_decimal_comma(std::string_view text, FileFault& fault, long first_line) {
  if (!fault.column) return;
  const long column = *fault.column;
  const std::string_view at = character_at(text, fault.line - first_line + 1, column);
  if (at != ",") return;
  const std::size_t start =
      static_cast<std::size_t>(text.rfind('\n', static_cast<std::size_t>(at.data() - text.data())) + 1);
  const std::string_view row = text.substr(start, text.find('\n', start) - start);
  const std::size_t comma = static_cast<std::size_t>(at.data() - row.data());
  const auto digit = [&](std::size_t i) { return i < row.size() && row[i] >= '0' && row[i] <= '9'; };
  if (comma == 0 || comma >= row.size() || !digit(comma - 1) || !digit(comma + 1)) return;
  const auto in_number = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '_' || c == 'e' || c == 'E'; };
  std::size_t begin = comma, end = comma + 1;
  while (begin > 0 && in_number(row[begin - 1])) --begin;
  if (begin > 0 && (row[begin - 1] == '-' || row[begin - 1] == '+')) --begin;
  while (end < row.size() && in_number(row[end])) ++end;
  std::string with_point(row.substr(begin, end - begin));
  with_point[comma - begin] = '.';
  fault.text = std::string("'").append(row.substr(begin, end - begin)) +
               "' has a decimal comma: use a point as the decimal separator (" + with_point + ")";
}

void mend_redefined_key(std::string_view text, FileFault& fault, long first_line) {
  if (fault.text.find("cannot redefine existing ") == std::string::npos) return;
  std::size_t start = 0;
  for (long line = first_line; line < fault.line && start != std::string_view::npos; ++line) {
    start = text.find('\n', start);
    if (start != std::string_view::npos) ++start;
  }
  if (start == std::string_view::npos) return;
  std::string_view row = text.substr(start, text.find('\n', start) - start);
  // The key before the line's first '=' outside quotes; an inline table's
  // keys are left to the parser's words.
  char quote = 0;
  std::size_t equals = std::string_view::npos;
  for (std::size_t i = 0; i < row.size() && equals == std::string_view::npos; ++i) {
    if (quote != 0) {
      if (row[i] == '\\' && quote == '"')
        ++i;
      else if (row[i] == quote)
        quote = 0;
    } else if (row[i] == '"' || row[i] == '\'') {
      quote = row[i];
    } else if (row[i] == '=') {
      equals = i;
    }
  }
  if (equals == std::string_view::npos || row.find('{') != std::string_view::npos) return;
  std::string_view key = row.substr(0, equals);
  while (!key.empty() && (key.front() == ' ' || key.front() == '\t')) key.remove_prefix(1);
  while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
  if (key.empty()) return;
  fault.text = "the key " + std::string(key) + " is given twice in its table";
}

std::optional<FileFault> untestable_after_backslash(std::string_view text) {
  long line = 1;
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    if (rest[0] == '#') {
      i = std::min(text.find('\n', i), text.size());
    } else if (rest.starts_with("'''")) {
      const std::size_t end = text.find("'''", i + 3);
      line += std::count(text.begin() + static_cast<long>(i),
                         text.begin() + static_cast<long>(std::min(end, text.size())), '\n');
      i = end == std::string_view::npos ? text.size() : end + 3;
    } else if (rest.starts_with("\"\"\"")) {
      for (i += 3; i < text.size() && !text.substr(i).starts_with("\"\"\"");) {
        if (text[i] == '\n') ++line;
        if (text[i] != '\\') {
          ++i;
          continue;
        }
        std::size_t k = i + 1;
        for (std::size_t next = k; k < text.size() && toml_whitespace(cp866_detail::decode_utf8(text, next)); next = k)
          k = next;
        if (k > i + 1 && k < text.size()) {
          const long skipped =
              std::count(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(k), '\n');
          std::size_t next = k;
          if (untestable(cp866_detail::decode_utf8(text, next)))
            return FileFault{line + skipped, 1,
                             "Error while parsing string: a line-ending backslash is followed by '" +
                                 std::string(text.substr(k, next - k)) + "', which is not read here"};
          line += skipped;
          i = k;
          continue;
        }
        i += 2;
      }
      i += 3;
    } else if (rest[0] == '"' || rest[0] == '\'') {
      for (++i; i < text.size() && text[i] != rest[0] && text[i] != '\n'; ++i)
        if (rest[0] == '"' && text[i] == '\\') ++i;
      ++i;
    } else {
      if (rest[0] == '\n') ++line;
      ++i;
    }
  }
  return std::nullopt;
}

}  // namespace km
