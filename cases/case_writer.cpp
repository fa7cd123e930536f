/*
 * Writes cases as TOML, either as a new text built from the field tables or as changes to an
 * existing one. For a change the old text is parsed, the differences are collected as edits with
 * byte offsets into it, and these are applied from the end backwards, so that comments and layout
 * outside them survive. Only fields marked as given are written. The template is the worked
 * examples put through the same writer.
 */
#include "cases/case_writer.h"

#include <toml++/toml.h>

#include <algorithm>
#include <vector>

#include "cases/field_value.h"
#include "cases/limits_text.h"
#include "cases/toml_text.h"
#include "cases/worked_examples.h"
#include "core/text/cp866.h"

namespace km {
namespace {

// A last line without a line feed gets one, and a line feed at the very end adds no empty comment:
// "a" and "a\n" both give "# a". The two min() calls handle find() returning npos.
void comment_lines(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    out += "# ";
    out += text.substr(0, end);
    out += '\n';
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

// "KEY = VALUE" as the file holds a field's value: a decimal field's typed 0
// (1.0e-10) as 0, which reads back to the same.
template <class Inputs>
std::string key_value(const FieldRow<Inputs>& row, const Inputs& in, std::string_view prefix = {}) {
  const float value = row.get(in);
  const bool typed_zero = row.editor == EditorKind::Decimal && value == 1.0e-10f;
  return std::string(prefix) + std::string(row.key) + " = " + (typed_zero ? "0" : case_file_number(value));
}

// A key's line: its value, then its meaning and unit as a comment.
template <class Inputs>
std::string key_line(const FieldRow<Inputs>& row, const Inputs& in, std::string_view prefix = {}) {
  std::string line = key_value(row, in, prefix);
  // Pads to 20 characters so that the comments line up: "Mno2 = 5" has 8 and gets 12 spaces. A
  // longer text gets one space.
  line.resize(std::max<std::size_t>(line.size() + 1, 20), ' ');
  line += "# ";
  line += row.meaning;
  if (!row.unit.empty()) {
    line += ", ";
    line += row.unit;
  }
  return line + '\n';
}

template <class Inputs, std::size_t N>
void table(std::string& out, std::string_view title, const std::array<FieldRow<Inputs>, N>& rows,
           const CaseInputs<Inputs, N>& in) {
  out += '\n';
  out += title;
  out += '\n';
  for (std::size_t k = 0; k < N; ++k)
    if (in.given[k]) out += key_line(rows[k], in.values);
}

// A change of the old text: `length` bytes at `at` become `text`.
struct Edit {
  // A length of 0 is an insertion before the byte at `at`.
  std::size_t at = 0, length = 0;
  std::string text;
};

// Byte offsets of the old text's lines and columns (both from 1; columns
// count characters, as the TOML reader does).
class TextPlaces {
 public:
  explicit TextPlaces(std::string_view text) : text_(text) {
    // "ab\ncd" gives the starts 0 and 3. A text that ends in a line feed gets one more start,
    // equal to its size, which is where a line added at the end belongs.
    line_starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') line_starts_.push_back(i + 1);
  }
  // decode_utf8 moves `i` on by a whole character, so after one two-byte character column 2 lies
  // two bytes into the line. A column past the line's end stops at its line feed, or at the end of
  // the text.
  std::size_t offset(const toml::source_position& at) const {
    std::size_t i = line_start(at.line);
    for (std::size_t column = 1; column < at.column && i < text_.size() && text_[i] != '\n'; ++column)
      cp866_detail::decode_utf8(text_, i);
    return i;
  }
  std::size_t line_start(std::size_t line) const {
    return line >= 1 && line <= line_starts_.size() ? line_starts_[line - 1] : text_.size();
  }
  // Where the line after `line` starts (the text's end after its last line).
  std::size_t next_line(std::size_t line) const { return line_start(line + 1); }

 private:
  // Not a copy: the old text must outlive this object.
  std::string_view text_;
  std::vector<std::size_t> line_starts_;
};

// Collects the edits that bring one calculation's table up to date; the text itself is not touched
// here. Changed values are replaced in place and missing keys are added in the form the table
// already has: under a header, inline or dotted. A key that the file holds but `in` does not give
// is left as it is.
template <class Inputs, std::size_t N>
void update_table(std::string_view old_text, const TextPlaces& places, const toml::table& root, std::string_view name,
                  const std::array<FieldRow<Inputs>, N>& rows, const CaseInputs<Inputs, N>& in,
                  std::vector<Edit>& edits) {
  const toml::node* node = root.get(name);
  const toml::table* table = node ? node->as_table() : nullptr;
  if (table == nullptr) {
    // The new table goes to the end of the text, where its header cannot take over keys of another
    // table. If the last line lacks its line feed, one is put first: "x = 1" is followed by a line
    // feed, a blank line and then the header.
    std::string added = "\n[" + std::string(name) + "]\n";
    for (std::size_t k = 0; k < N; ++k)
      if (in.given[k]) added += key_line(rows[k], in.values);
    const bool ends_line = old_text.empty() || old_text.back() == '\n';
    edits.push_back({old_text.size(), 0, (ends_line ? "" : "\n") + added});
    return;
  }
  std::size_t last_line = table->source().begin.line;  // the header's, or the line of its first key
  std::vector<std::size_t> missing;
  for (std::size_t k = 0; k < N; ++k) {
    if (!in.given[k]) continue;
    const toml::node* value = table->get(rows[k].key);
    if (value == nullptr) {
      missing.push_back(k);
      continue;
    }
    last_line = std::max<std::size_t>(last_line, value->source().end.line);
    // A value that reads to the same stays as the user wrote it.
    if (const std::optional<FileNumber> number = file_number(*value)) {
      // Compares the floats both sides convert to, so 5 and 5.0 count as equal. A value that is no
      // number, or that field_value refuses, is replaced.
      const Result<float> old_value = field_value(rows[k], *number);
      if (old_value && *old_value == rows[k].get(in.values)) continue;
    }
    // The region covers only the value, so the key, the spacing and a comment after it stay.
    const std::size_t begin = places.offset(value->source().begin), end = places.offset(value->source().end);
    const std::string kv = key_value(rows[k], in.values);
    // Keeps what follows the separator, so the value has the same form as in a new file: "Mno2 =
    // 5" gives "5".
    edits.push_back({begin, end - begin, kv.substr(kv.find(" = ") + 3)});
  }
  // Counts keys that are unknown or not given as well, so new lines go below the whole table and
  // not into the middle of it.
  for (auto&& [key, value] : *table) last_line = std::max<std::size_t>(last_line, value.source().end.line);
  if (missing.empty()) return;

  // Uses key_value and not key_line: a comment would swallow the closing brace. "{ a = 1 }"
  // becomes "{ a = 1, b = 2 }", and in an empty "{ }" the first key gets a space in place of the
  // comma.
  if (table->is_inline()) {  // name = { ... }: after its last value, else after the brace
    std::size_t at = places.offset(table->source().begin) + 1;
    for (auto&& [key, value] : *table) at = std::max(at, places.offset(value.source().end));
    std::string added;
    for (std::size_t k : missing)
      added += (table->empty() && added.empty() ? " " : ", ") + key_value(rows[k], in.values);
    edits.push_back({at, 0, added});
    return;
  }
  // Under a [name] header, or as dotted keys "name.key" where the file has no header.
  const std::size_t header_at = places.offset(table->source().begin);
  // A table opened by a header starts at its bracket, one made of dotted keys at its first key.
  // Dotted keys need the prefix, and standing right after the last of them keeps the new lines
  // above any header that follows.
  const bool header = header_at < old_text.size() && old_text[header_at] == '[';
  const std::string prefix = header ? "" : std::string(name) + ".";
  std::size_t at = places.next_line(last_line);
  // Only needed when the table ends the text and its last line has no line feed.
  std::string added = at > 0 && old_text[at - 1] != '\n' ? "\n" : "";
  for (std::size_t k : missing) added += key_line(rows[k], in.values, prefix);
  edits.push_back({at, 0, added});
}

}  // namespace

std::string case_file_text(const std::optional<EmissionCase>& emission, const std::optional<DispersionCase>& dispersion,
                           std::string_view heading) {
  std::string out;
  comment_lines(out, heading);
  const auto any = [](const auto& given) { return std::find(given.begin(), given.end(), true) != given.end(); };
  // A calculation with no given field gets no header at all.
  if (emission && any(emission->given)) table(out, "[emission]", kEmissionFields, *emission);
  if (dispersion && any(dispersion->given)) table(out, "[dispersion]", kDispersionFields, *dispersion);
  return out;
}

Result<std::string> updated_case_file_text(std::string_view old_text, const std::optional<EmissionCase>& emission,
                                           const std::optional<DispersionCase>& dispersion) {
  toml::table root;
  try {
    // Parsed afresh from the text passed in, so that the positions fit exactly the bytes being
    // edited. On a syntax error nothing is changed.
    root = toml::parse(old_text);
  } catch (const toml::parse_error& e) {
    return Failure{"it is no longer a TOML file (line " + std::to_string(e.source().begin.line) + ")"};
  }
  const TextPlaces places(old_text);
  std::vector<Edit> edits;
  const auto any = [](const auto& given) { return std::find(given.begin(), given.end(), true) != given.end(); };
  if (emission && any(emission->given))
    update_table(old_text, places, root, "emission", kEmissionFields, *emission, edits);
  if (dispersion && any(dispersion->given))
    update_table(old_text, places, root, "dispersion", kDispersionFields, *dispersion, edits);
  // From the end, so that the offsets before each edit stay; of two at the
  // same place the one made first comes first in the text.
  std::reverse(edits.begin(), edits.end());
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
  std::string text(old_text);
  for (const Edit& e : edits) text.replace(e.at, e.length, e.text);
  return text;
}

std::string case_template() {
  const EmissionCase& e = worked_examples().emission;
  const DispersionCase& d = worked_examples().dispersion;

  // The limits come last because their lines, once the # is removed, open a table that would claim
  // any key below it. The heading describes these lines, so it has to be kept in step with
  // limits_text.
  return case_file_text(e, d,
                        "КАРМИТАС case file: every key of both calculations, with the worked examples' values.\n"
                        "Run it:   karmitas run FILE.toml [--out DIR] [--json] [--csv] [--png]\n"
                        "Open it:  karmitas --case FILE.toml\n"
                        "A value is a number; whole-number fields (codes, counts) take no fraction.\n"
                        "Mno2 and Mso2 are used only in a file without [emission]: with it, the\n"
                        "dispersion takes them from the emission results, as the program does.\n"
                        "Many cases in one file: [[case]] entries, each with an optional name = \"...\"\n"
                        "and its own [case.emission] and/or [case.dispersion] tables.\n"
                        "The documents (--documents) and the JSON may compare the ground-level\n"
                        "concentrations with limits of the case's own: remove the # before the\n"
                        "[limits] lines at the end (in an entry: [case.limits]).") +
         limits_text(program_limits(), true);
}

}  // namespace km
