#include "cases/case_reader.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <system_error>
#include <new>
#include <iterator>
#include <atomic>
#include <unordered_map>
#include <thread>
#include <tuple>

#include "cases/case_file_limits.h"
#include "cases/case_limits.h"
#include "cases/field_value.h"
#include "core/text/cp866.h"
#include "core/text/utf8_cut.h"
#include "cases/nearest_key.h"
#include "cases/toml_text.h"

namespace km {
namespace {

std::string_view type_name(toml::node_type type) {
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

// The text with control characters shown as \xNN, cut when long (between characters).
std::string printable(std::string_view text, std::size_t limit = 64) {
  std::string out;
  for (char c : utf8_prefix(text, limit)) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  if (text.size() > limit) out += "...";
  return out;
}

// A fault at a line of the file; the earliest one is reported.
struct Fault {
  long line = 0;
  std::string text;
};

// Reads the parsed tables of one part of a file into cases.
class CaseTables {
 public:
  CaseTables(std::string_view file, KeysNeeded needed, long line_offset)
      : file_(file), needed_(needed), line_offset_(line_offset) {}

  const std::optional<Fault>& fault() const { return fault_; }

  std::string message(const Fault& f) const {
    return std::string(file_) + ":" + std::to_string(f.line) + ": " + f.text;
  }

  long line_of(const toml::source_region& region) const { return static_cast<long>(region.begin.line) + line_offset_; }

  // The keys of the file's top level: [emission] and [dispersion] for one
  // case (given in `single`), or only [[case]] entries (returned).
  // `entries_elsewhere`: this part is the head of a file whose entries
  // follow in other parts.
  const toml::array* read_root(const toml::table& root, bool entries_elsewhere, std::optional<Case>& single) {
    static constexpr std::string_view kKnown[] = {"emission", "dispersion", "limits", "case"};
    const toml::array* entries = nullptr;
    const toml::node* list = root.get("case");
    if (list != nullptr) {
      entries = list->as_array();
      if (entries == nullptr || !entries->is_array_of_tables()) {
        note(line_of(list->source()), "case: [[case]] entries are expected, not " +
                                          std::string(type_name(list->type())));
        entries = nullptr;
      }
    }
    const bool listed = list != nullptr || entries_elsewhere;
    for (auto&& [key, value] : root) {
      const long line = line_of(key.source());
      if (key.str() == "case") continue;
      if (key.str() != "emission" && key.str() != "dispersion" && key.str() != "limits")
        note(line, unknown(key.str(), "the file's top level", kKnown));
      else if (listed)
        note(line, std::string(1, '[').append(key.str()).append("] cannot stand beside [[case]] entries"));
    }
    if (listed || fault_) return entries;
    Case c;
    c.line = 1;
    if (const toml::node* e = root.get("emission")) c.emission = read_emission(*e, "[emission]");
    if (const toml::node* d = root.get("dispersion"))
      c.dispersion = read_dispersion(*d, "[dispersion]", c.emission.has_value());
    if (const toml::node* l = root.get("limits")) c.limits = limits_of(*l, "[limits]");
    if (!fault_ && !c.emission && !c.dispersion && needed_ == KeysNeeded::Every)
      note(1, "no [emission], [dispersion] or [[case]] table");
    single = std::move(c);
    return nullptr;
  }

  // One [[case]] entry, number `number` in the file.
  Case read_entry(const toml::table& entry, int number) {
    static constexpr std::string_view kKnown[] = {"name", "emission", "dispersion", "limits"};
    Case c;
    c.line = line_of(entry.source());
    c.name = std::to_string(number);
    const std::string which = "case " + std::to_string(number);
    for (auto&& [key, value] : entry) {
      const long line = line_of(key.source());
      if (key.str() == "name") {
        if (const auto* text = value.as_string())
          c.name = text->get();
        else
          note(line, which + ": name: a string is expected, not " + std::string(type_name(value.type())));
        if (!plain_file_name(c.name))
          note(line, which + ": the name '" + printable(c.name, c.name.size()) + "' is not a plain file name");
      } else if (key.str() != "emission" && key.str() != "dispersion" && key.str() != "limits") {
        note(line, unknown(key.str(), "[[case]]", kKnown));
      }
    }
    if (const toml::node* e = entry.get("emission")) c.emission = read_emission(*e, "[case.emission]");
    if (const toml::node* d = entry.get("dispersion"))
      c.dispersion = read_dispersion(*d, "[case.dispersion]", c.emission.has_value());
    if (const toml::node* l = entry.get("limits")) c.limits = limits_of(*l, "[case.limits]");
    if (!fault_ && !c.emission && !c.dispersion)
      note(c.line, which + " has neither [case.emission] nor [case.dispersion]");
    return c;
  }

 private:
  std::optional<SubstanceLimits> limits_of(const toml::node& node, std::string_view title) {
    return read_limits(
        node, title, [this](const toml::source_region& r) { return line_of(r); },
        [this](long line, std::string text) { note(line, std::move(text)); });
  }

  void note(long line, std::string text) {
    if (!fault_ || line < fault_->line) fault_ = Fault{line, std::move(text)};
  }

  static std::string unknown(std::string_view key, std::string_view where, std::span<const std::string_view> known) {
    return "unknown key '" + printable(key) + "' in " + std::string(where) + " (nearest known key: '" +
           std::string(nearest_key(key, known)) + "')";
  }

  static bool plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
      const auto b = static_cast<unsigned char>(c);
      return c == '/' || c == '\\' || b < 0x20 || b == 0x7F;
    });
  }

  std::optional<EmissionCase> read_emission(const toml::node& node, std::string_view title) {
    return read_inputs<EmissionInputs>(node, title, kEmissionFields, false);
  }
  std::optional<DispersionCase> read_dispersion(const toml::node& node, std::string_view title, bool rates_known) {
    return read_inputs<DispersionInputs>(node, title, kDispersionFields, rates_known);
  }

  // One calculation's table. `rates_known`: the emission rates come from
  // this case's emission results and may be left out.
  template <class Inputs, std::size_t N>
  std::optional<CaseInputs<Inputs, N>> read_inputs(const toml::node& node, std::string_view title,
                                                   const std::array<FieldRow<Inputs>, N>& rows, bool rates_known) {
    const long header = line_of(node.source());
    const toml::table* table = node.as_table();
    if (table == nullptr) {
      note(header, std::string(title.substr(1, title.size() - 2)) + ": a table is expected, not " +
                       std::string(type_name(node.type())));
      return std::nullopt;
    }
    std::array<std::string_view, N> keys;
    for (std::size_t k = 0; k < N; ++k) keys[k] = rows[k].key;

    CaseInputs<Inputs, N> in;
    in.line = header;
    bool bad = false;
    for (auto&& [key, value] : *table) {
      const long line = line_of(key.source());
      const std::size_t k = field_index(rows, key.str());
      if (k == N) {
        note(line, unknown(key.str(), title, keys));
        bad = true;
        continue;
      }
      FileNumber number;
      if (const auto* whole = value.as_integer())
        number = whole->get();
      else if (const auto* real = value.as_floating_point())
        number = real->get();
      else {
        note(line, std::string(rows[k].key) + ": a number is expected, not " + std::string(type_name(value.type())));
        bad = true;
        continue;
      }
      const Result<float> v = field_value(rows[k], number);
      if (!v) {
        note(line, v.error());
        bad = true;
        continue;
      }
      rows[k].set(in.values, *v);
      in.given[k] = true;
    }
    if (bad) return std::nullopt;
    if (needed_ == KeysNeeded::Every) {
      for (std::size_t k = 0; k < N; ++k) {
        if (in.given[k]) continue;
        if constexpr (std::is_same_v<Inputs, DispersionInputs>)
          if (rates_known && is_emission_rate(rows[k])) continue;
        std::string what = std::string(rows[k].meaning);
        if (!rows[k].unit.empty()) what += ", " + std::string(rows[k].unit);
        note(header, std::string(title) + " lacks the key '" + std::string(rows[k].key) + "' (" + what + ")");
        return std::nullopt;
      }
    }
    return in;
  }

  std::string_view file_;
  KeysNeeded needed_;
  long line_offset_;
  std::optional<Fault> fault_;
};

// A part of the file that parses on its own: the text before the first
// [[case]] line, or a run of [[case]] entries. Large files are parsed part by
// part on all cores.
struct Part {
  Part(std::string_view text, long first_line) : text(text), first_line(first_line) {}
  std::string_view text;
  long first_line = 1;
  toml::table root;
  std::optional<Fault> syntax;
  const toml::array* entries = nullptr;
  std::size_t first_number = 1;
  std::vector<Case> cases;
  std::optional<Fault> fault;
};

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

// Where the first invalid UTF-8 byte at or after the start of `line` is: the
// reader reports such a byte at the character before it, which for a byte
// that starts a line is the end of the line before.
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

toml::table parse_part(Part& part, std::string_view file) {
  try {
    return toml::parse(part.text, file);
  } catch (const toml::parse_error& e) {
    long line = static_cast<long>(e.source().begin.line);
    long column = static_cast<long>(e.source().begin.column);
    if (e.description().find("invalid utf-8") != std::string_view::npos)
      if (const auto at = invalid_utf8_at(part.text, line)) std::tie(line, column) = *at;
    part.syntax = Fault{line + part.first_line - 1, std::to_string(column) + ": " + printable(e.description(), 200)};
    return {};
  }
}

// Code points toml++ 3.3 cannot test as whitespace: its table for them
// reaches an "unreachable" branch. No valid TOML has them outside strings
// and comments, but the reader tests some characters of invalid text, and
// the first character after a line-ending backslash of a multi-line string.
bool untestable(char32_t cp) {
  return (cp >= 0xA1 && cp <= 0x499) || (cp >= 0x2C5E && cp <= 0x3057 && cp != 0x3000) ||
         (cp >= 0xFB26 && cp <= 0xFEFE);
}

// The text with each untestable code point replaced by one of the same
// UTF-8 length that the reader tests safely and that is valid where the
// first was (in strings and comments) and invalid where it was invalid;
// nothing when the text has none. The lines and columns stay.
std::optional<std::string> probe_copy(std::string_view text) {
  std::optional<std::string> probe;
  for (std::size_t i = 0; i < text.size();) {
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

// What the reader skips as whitespace and line ends (not the untestable ones).
bool toml_whitespace(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == '\r' || cp == '\n' || cp == 0xA0 || cp == 0x1680 || cp == 0x180E ||
         (cp >= 0x2000 && cp <= 0x200B) || cp == 0x202F || cp == 0x205F || cp == 0x2060 || cp == 0x3000 ||
         cp == 0xFEFF;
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

// A syntax error at a decimal comma between digits ("Bp = 111,1"): the
// message says so and shows the number with a point.
// `first_line`: the text's first line in the file.
void mend_decimal_comma(std::string_view text, Fault& fault, long first_line = 1) {
  const long column = std::atol(fault.text.c_str());
  const std::string_view at = character_at(text, fault.line - first_line + 1, column);
  if (at != ",") return;
  const std::size_t start = static_cast<std::size_t>(text.rfind('\n', static_cast<std::size_t>(at.data() - text.data())) + 1);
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
  fault.text = std::to_string(column) + ": '" + std::string(row.substr(begin, end - begin)) +
               "' has a decimal comma: use a point as the decimal separator (" + with_point + ")";
}

// In valid TOML: a line-ending backslash of a multi-line basic string whose
// next character after the skipped whitespace is untestable.
std::optional<Fault> untestable_after_backslash(std::string_view text) {
  long line = 1;
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    if (rest[0] == '#') {
      i = std::min(text.find('\n', i), text.size());
    } else if (rest.starts_with("'''")) {
      const std::size_t end = text.find("'''", i + 3);
      line += std::count(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(std::min(end, text.size())), '\n');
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
          const long skipped = std::count(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(k), '\n');
          std::size_t next = k;
          if (untestable(cp866_detail::decode_utf8(text, next)))
            return Fault{line + skipped, "1: Error while parsing string: a line-ending backslash is followed by '" +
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

// Start offsets and line numbers of the lines that are exactly "[[case]]".
std::vector<std::pair<std::size_t, long>> case_header_lines(std::string_view text) {
  std::vector<std::pair<std::size_t, long>> heads;
  long line = 1;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    while (!row.empty() && (row.back() == '\r' || row.back() == ' ' || row.back() == '\t')) row.remove_suffix(1);
    if (row == "[[case]]") heads.emplace_back(start, line);
    start = end + 1;
    ++line;
  }
  return heads;
}

// Splits the text into parts: the header and runs of about equal numbers of
// entries; a single part when the text is small or holds multi-line strings
// (a "[[case]]" line could then be inside one).
std::vector<Part> split_parts(std::string_view text, unsigned workers) {
  std::vector<Part> parts;
  const auto heads = case_header_lines(text);
  constexpr std::size_t kEntriesPerPart = 256;
  if (workers < 2 || heads.size() < 2 * kEntriesPerPart || text.find("\"\"\"") != std::string_view::npos ||
      text.find("'''") != std::string_view::npos) {
    parts.emplace_back(text, 1);
    return parts;
  }
  parts.emplace_back(text.substr(0, heads[0].first), 1);
  const std::size_t per_part = std::max(kEntriesPerPart, (heads.size() + workers * 4 - 1) / (workers * 4));
  for (std::size_t k = 0; k < heads.size(); k += per_part) {
    const std::size_t begin = heads[k].first;
    const std::size_t end = k + per_part < heads.size() ? heads[k + per_part].first : text.size();
    parts.emplace_back(text.substr(begin, end - begin), heads[k].second);
  }
  return parts;
}

// Runs job(i) for i in [0, count) on up to `workers` threads.
template <class Job>
void run_parallel(std::size_t count, unsigned workers, const Job& job) {
  if (workers < 2 || count < 2) {
    for (std::size_t i = 0; i < count; ++i) job(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  // A job's exception (a lack of memory) goes to the caller, as without
  // threads; when no thread can be started the calling thread does the jobs.
  std::vector<std::exception_ptr> thrown(std::min<std::size_t>(workers, count));
  const auto work = [&](std::size_t t) {
    try {
      for (std::size_t i; (i = next.fetch_add(1)) < count;) job(i);
    } catch (...) {
      thrown[t] = std::current_exception();
      next = count;
    }
  };
  std::vector<std::thread> threads;
  try {
    for (std::size_t t = 0; t < thrown.size(); ++t) threads.emplace_back(work, t);
  } catch (const std::system_error&) {
    // Fewer threads: the ones started do the work.
  }
  if (threads.empty()) work(0);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& e : thrown)
    if (e) std::rethrow_exception(e);
}

// The first syntax error of the text, parsed part by part on `workers` threads.
std::optional<Fault> syntax_error(std::vector<Part>& parts, std::string_view file_name, unsigned workers) {
  run_parallel(parts.size(), workers, [&](std::size_t i) { parts[i].root = parse_part(parts[i], file_name); });
  for (const Part& p : parts)
    if (p.syntax) return p.syntax;
  return std::nullopt;
}

// Characters the reader cannot test: the text's syntax is judged on a copy
// without them first; the fault, if any. `first_line`: the text's first line
// in the file (a part of a file split at its "[[case]]" lines is parsed whole).
std::optional<Fault> untestable_fault(std::string_view text, std::string_view file_name, unsigned workers,
                                      long first_line) {
  const std::optional<std::string> probe = probe_copy(text);
  if (!probe) return std::nullopt;
  std::vector<Part> probe_parts;
  if (first_line == 1)
    probe_parts = split_parts(*probe, workers);
  else
    probe_parts.emplace_back(*probe, first_line);
  if (std::optional<Fault> bad = syntax_error(probe_parts, file_name, workers)) {
    // A stand-in the message quotes is the text's character at the fault.
    // The search goes on after each replacement, which may itself hold a stand-in.
    std::string original(character_at(text, bad->line - first_line + 1, std::atol(bad->text.c_str())));
    if (original.empty()) original = "?";
    for (const char* stand_in : {"\xD4\x80", "\xEE\x80\x80"})
      for (std::size_t at = 0; (at = bad->text.find(stand_in, at)) != std::string::npos; at += original.size())
        bad->text.replace(at, std::strlen(stand_in), original);
    mend_decimal_comma(text, *bad, first_line);
    return bad;
  }
  if (std::optional<Fault> bad = untestable_after_backslash(text)) {
    bad->line += first_line - 1;
    return bad;
  }
  return std::nullopt;
}

// What the parser must not see: a text nested too deep for its recursion,
// and characters it cannot test. `first_line`: the text's first line in the file.
std::optional<Fault> refused_before_parsing(std::string_view text, std::string_view file_name, unsigned workers,
                                            long first_line) {
  if (const std::optional<NestingFault> deep = nesting_fault(text)) return Fault{deep->line + first_line - 1, deep->text};
  return untestable_fault(text, file_name, workers, first_line);
}

std::string fault_message(std::string_view file_name, const Fault& f) {
  return std::string(file_name) + ":" + std::to_string(f.line) + ":" + f.text;
}

}  // namespace

Result<CaseSet> parse_case_text(std::string_view text, std::string_view file_name, KeysNeeded needed,
                                unsigned workers) {
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  const auto failure = [&](const Fault& f) {
    return Failure{std::string(file_name) + ":" + std::to_string(f.line) + ":" + f.text};
  };
  if (const std::optional<Fault> bad = refused_before_parsing(text, file_name, workers, 1)) return failure(*bad);
  std::vector<Part> parts = split_parts(text, workers);
  if (std::optional<Fault> bad = syntax_error(parts, file_name, workers)) {
    mend_decimal_comma(text, *bad);
    return failure(*bad);
  }
  // The header of a split file holds no entries; if it names "case" at all,
  // only the whole text tells what it means.
  if (parts.size() > 1 && parts[0].root.contains("case")) {
    parts.clear();
    parts.emplace_back(text, 1);
    parts[0].root = parse_part(parts[0], file_name);
    if (parts[0].syntax)
      return Failure{std::string(file_name) + ":" + std::to_string(parts[0].syntax->line) + ":" + parts[0].syntax->text};
  }

  CaseSet set;
  std::optional<Case> single;
  for (Part& p : parts) {
    CaseTables tables(file_name, needed, p.first_line - 1);
    p.entries = tables.read_root(p.root, parts.size() > 1, single);
    p.fault = tables.fault();
  }
  for (const Part& p : parts)
    if (p.fault) return Failure{CaseTables(file_name, needed, 0).message(*p.fault)};
  if (single) {
    set.cases.push_back(std::move(*single));
    return set;
  }

  std::size_t number = 1;
  for (Part& p : parts) {
    p.first_number = number;
    if (p.entries) number += p.entries->size();
  }
  run_parallel(parts.size(), workers, [&](std::size_t i) {
    Part& p = parts[i];
    if (!p.entries) return;
    CaseTables tables(file_name, needed, p.first_line - 1);
    for (std::size_t k = 0; k < p.entries->size(); ++k) {
      p.cases.push_back(tables.read_entry(*(*p.entries)[k].as_table(), static_cast<int>(p.first_number + k)));
      if (tables.fault()) break;
    }
    p.fault = tables.fault();
    // The parsed tables are no longer needed: freed here, on this thread.
    p.root = toml::table{};
    p.entries = nullptr;
  });
  for (const Part& p : parts)
    if (p.fault) return Failure{CaseTables(file_name, needed, 0).message(*p.fault)};

  set.listed = true;
  set.cases.clear();
  set.cases.reserve(number - 1);
  for (Part& p : parts) std::move(p.cases.begin(), p.cases.end(), std::back_inserter(set.cases));
  if (set.cases.empty()) return Failure{std::string(file_name) + ":1: no [emission], [dispersion] or [[case]] table"};

  // Each case writes a directory of its own.
  std::unordered_map<std::string_view, std::size_t> seen;
  for (std::size_t k = 0; k < set.cases.size(); ++k) {
    const auto [at, fresh] = seen.emplace(set.cases[k].name, k);
    if (!fresh)
      return Failure{std::string(file_name) + ":" + std::to_string(set.cases[k].line) + ": case " +
                     std::to_string(k + 1) + ": the name '" + set.cases[k].name + "' is already that of case " +
                     std::to_string(at->second + 1)};
  }
  return set;
}

Result<bool> check_case_head(std::string_view text, std::string_view file_name) {
  if (const std::optional<Fault> bad = refused_before_parsing(text, file_name, 1, 1)) return Failure{fault_message(file_name, *bad)};
  Part part(text, 1);
  part.root = parse_part(part, file_name);
  if (part.syntax) {
    mend_decimal_comma(text, *part.syntax);
    return Failure{fault_message(file_name, *part.syntax)};
  }
  if (part.root.contains("case")) return true;
  CaseTables tables(file_name, KeysNeeded::Every, 0);
  std::optional<Case> single;
  tables.read_root(part.root, true, single);
  if (tables.fault()) return Failure{tables.message(*tables.fault())};
  return false;
}

Result<std::vector<Case>> parse_case_entries(std::string_view text, std::string_view file_name, long first_line,
                                             std::size_t first_number, KeysNeeded needed) {
  if (const std::optional<Fault> bad = refused_before_parsing(text, file_name, 1, first_line))
    return Failure{fault_message(file_name, *bad)};
  Part part(text, first_line);
  part.root = parse_part(part, file_name);
  if (part.syntax) {
    mend_decimal_comma(text, *part.syntax, first_line);
    return Failure{fault_message(file_name, *part.syntax)};
  }
  CaseTables tables(file_name, needed, first_line - 1);
  std::optional<Case> single;
  const toml::array* entries = tables.read_root(part.root, true, single);
  std::vector<Case> cases;
  if (entries && !tables.fault()) {
    cases.reserve(entries->size());
    for (std::size_t k = 0; k < entries->size(); ++k) {
      cases.push_back(tables.read_entry(*(*entries)[k].as_table(), static_cast<int>(first_number + k)));
      if (tables.fault()) break;
    }
  }
  if (tables.fault()) return Failure{tables.message(*tables.fault())};
  return cases;
}

Result<CaseSet> read_case_file(const std::filesystem::path& path, KeysNeeded needed, unsigned workers) {
  const std::string name = path.string();
  const Result<std::string> text = read_case_bytes(name);
  if (!text) return Failure{text.error()};
  try {
    return parse_case_text(*text, name, needed, workers);
  } catch (const std::bad_alloc&) {
    return Failure{name + ": cannot read: " + std::strerror(ENOMEM)};
  }
}

Result<toml::table> parse_toml_text(std::string_view text, std::string_view file_name) {
  const auto failure = [&](const Fault& f) {
    return Failure{std::string(file_name) + ":" + std::to_string(f.line) + ":" + f.text};
  };
  if (const std::optional<Fault> bad = refused_before_parsing(text, file_name, 1, 1)) return failure(*bad);
  Part whole(text, 1);
  toml::table root = parse_part(whole, file_name);
  if (whole.syntax) {
    mend_decimal_comma(text, *whole.syntax);
    return failure(*whole.syntax);
  }
  return root;
}

std::string_view toml_type_name(toml::node_type type) { return type_name(type); }

std::string printable_text(std::string_view text, std::size_t limit) { return printable(text, limit); }

}  // namespace km
