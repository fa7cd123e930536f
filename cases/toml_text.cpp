/*
 * Turns case text into a TOML table or a one-line failure, and gives readers the pieces for
 * judging and quoting single values. Parsing passes through three gates in order: a check of the
 * raw text, the parse itself, then the syntax fault the parse may have left behind. The remaining
 * functions keep no state and can be called in any order.
 */
#include "cases/toml_text.h"

#include "cases/case_file_split.h"
#include "cases/toml_workarounds.h"
#include "core/text/utf8_cut.h"

namespace km {

Result<toml::table> parse_toml_text(std::string_view text, std::string_view file_name) {
  if (const std::optional<FileFault> bad = refused_before_parsing(text, file_name, 1, 1))
    return Failure{file_message(file_name, *bad)};
  TextPart whole(text, 1);
  toml::table root = parse_part(whole, file_name);
  // The parse reports a syntax error through `whole`, not its return value, so `root` counts only
  // once this test has passed.
  if (whole.syntax) {
    mend_decimal_comma(text, *whole.syntax);
    return Failure{file_message(file_name, *whole.syntax)};
  }
  return root;
}

std::string_view toml_type_name(toml::node_type type) {
  switch (type) {
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "an array";
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a floating-point number";
    case toml::node_type::boolean: return "a boolean";
    case toml::node_type::date: return "a date";
    case toml::node_type::time: return "a time";
    case toml::node_type::date_time: return "a date-time";
    default: return "nothing";
  }
}

// Cut between characters, never inside one.
std::string printable_text(std::string_view text, std::size_t limit) {
  std::string out;
  for (char c : utf8_prefix(text, limit)) {
    // Where char is signed, bytes of multi-byte characters are negative; uncast, they would pass
    // the < 0x20 test and be escaped.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      // High half first: byte 0x1B gives 1, then 11, so "\x1b".
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  // The limit counts input bytes, not output: an escaped byte takes four characters, and text of
  // exactly `limit` bytes gets no dots.
  if (text.size() > limit) out += "...";
  return out;
}

std::optional<FileNumber> file_number(const toml::node& node) {
  if (const auto* whole = node.as_integer()) return FileNumber{whole->get()};
  if (const auto* real = node.as_floating_point()) return FileNumber{real->get()};
  return std::nullopt;
}

std::optional<double> file_double(const toml::node& node) {
  // Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992.
  if (const auto* whole = node.as_integer()) return static_cast<double>(whole->get());
  if (const auto* real = node.as_floating_point()) return real->get();
  return std::nullopt;
}

}  // namespace km
