/*
 * Turns case text into cases in stages, each of which returns its fault before the next begins:
 * checks before parsing, TOML parsing in parts, the top level of each part, then the entries in
 * parallel. The parts stay in file order throughout, which gives the entries their numbers and the
 * messages their order. The other two parsing functions take the same steps on the calling thread,
 * for a head alone or for one run of entries.
 */
#include "cases/case_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <new>
#include <thread>
#include <unordered_map>

#include "cases/case_file_limits.h"
#include "cases/case_file_split.h"
#include "cases/case_tables.h"
#include "cases/file_message.h"
#include "cases/toml_workarounds.h"

namespace km {

Result<CaseSet> parse_case_text(std::string_view text, std::string_view file_name, KeysNeeded needed,
                                unsigned workers) {
  // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound of 1.
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  if (const std::optional<FileFault> bad = refused_before_parsing(text, file_name, workers, 1))
    return Failure{file_message(file_name, *bad)};
  std::vector<TextPart> parts = split_at_case_lines(text, workers);
  if (std::optional<FileFault> bad = first_syntax_error(parts, file_name, workers)) {
    mend_decimal_comma(text, *bad);
    return Failure{file_message(file_name, *bad)};
  }
  // The header of a split file holds no entries; if it names "case" at all,
  // only the whole text tells what it means.
  if (parts.size() > 1 && parts[0].root.contains("case")) {
    parts.clear();
    parts.emplace_back(text, 1);
    parts[0].root = parse_part(parts[0], file_name);
    if (parts[0].syntax) return Failure{file_message(file_name, *parts[0].syntax)};
  }

  CaseSet set;
  std::optional<Case> single;
  for (TextPart& p : parts) {
    CaseTables tables(needed, p.first_line - 1);
    p.entries = tables.read_root(p.root, parts.size() > 1, single);
    p.fault = tables.fault();
  }
  for (const TextPart& p : parts)
    if (p.fault) return Failure{file_message(file_name, *p.fault)};
  // Set only for an unsplit text without "case"; such a set keeps `listed` false.
  if (single) {
    set.cases.push_back(std::move(*single));
    return set;
  }

  // Parts with 3 and 2 entries get first numbers 1 and 4, and `number` ends at 6, one more than
  // the count of cases.
  std::size_t number = 1;
  for (TextPart& p : parts) {
    p.first_number = number;
    if (p.entries) number += p.entries->size();
  }
  // Each task touches only its own part and has its own CaseTables, so no lock is needed for the
  // results or the fault.
  run_parallel(parts.size(), workers, [&](std::size_t i) {
    TextPart& p = parts[i];
    if (!p.entries) return;
    CaseTables tables(needed, p.first_line - 1);
    for (std::size_t k = 0; k < p.entries->size(); ++k) {
      // as_table() is used unchecked: read_root returns only arrays whose elements are all tables.
      p.cases.push_back(tables.read_entry(*(*p.entries)[k].as_table(), static_cast<int>(p.first_number + k)));
      if (tables.fault()) break;
    }
    p.fault = tables.fault();
    // The parsed tables are no longer needed: freed here, on this thread.
    p.root = toml::table{};
    // Pointed into the root just replaced, so it must not be used again.
    p.entries = nullptr;
  });
  for (const TextPart& p : parts)
    if (p.fault) return Failure{file_message(file_name, *p.fault)};

  set.listed = true;
  set.cases.clear();
  set.cases.reserve(number - 1);
  for (TextPart& p : parts) std::move(p.cases.begin(), p.cases.end(), std::back_inserter(set.cases));
  if (set.cases.empty()) return Failure{file_message(file_name, 1, "no [emission], [dispersion] or [[case]] table")};

  // Each case writes a directory of its own.
  std::unordered_map<std::string_view, std::size_t> seen;
  // The keys of `seen` are views of the names in set.cases, which must not change meanwhile.
  // Unnamed entries take part with their numbers: if entry 3 is named "4" and entry 4 has no name,
  // entry 4 is refused.
  for (std::size_t k = 0; k < set.cases.size(); ++k) {
    const auto [at, fresh] = seen.emplace(set.cases[k].name, k);
    if (!fresh)
      return Failure{file_message(file_name, set.cases[k].line,
                                  "case " + std::to_string(k + 1) + ": the name '" + set.cases[k].name +
                                      "' is already that of case " + std::to_string(at->second + 1))};
  }
  return set;
}

Result<bool> check_case_head(std::string_view text, std::string_view file_name) {
  if (const std::optional<FileFault> bad = refused_before_parsing(text, file_name, 1, 1))
    return Failure{file_message(file_name, *bad)};
  TextPart part(text, 1);
  part.root = parse_part(part, file_name);
  if (part.syntax) {
    mend_decimal_comma(text, *part.syntax);
    return Failure{file_message(file_name, *part.syntax)};
  }
  if (part.root.contains("case")) return true;
  CaseTables tables(KeysNeeded::Every, 0);
  std::optional<Case> single;
  // Called for its faults alone. With `true` for entries elsewhere, an [emission], [dispersion] or
  // [limits] table in the head is one.
  tables.read_root(part.root, true, single);
  if (tables.fault()) return Failure{file_message(file_name, *tables.fault())};
  return false;
}

Result<std::vector<Case>> parse_case_entries(std::string_view text, std::string_view file_name, long first_line,
                                             std::size_t first_number, KeysNeeded needed) {
  if (const std::optional<FileFault> bad = refused_before_parsing(text, file_name, 1, first_line))
    return Failure{file_message(file_name, *bad)};
  TextPart part(text, first_line);
  part.root = parse_part(part, file_name);
  if (part.syntax) {
    mend_decimal_comma(text, *part.syntax, first_line);
    return Failure{file_message(file_name, *part.syntax)};
  }
  CaseTables tables(needed, first_line - 1);
  std::optional<Case> single;
  const toml::array* entries = tables.read_root(part.root, true, single);
  std::vector<Case> cases;
  // A text without entries gives an empty list, not a failure.
  if (entries && !tables.fault()) {
    cases.reserve(entries->size());
    for (std::size_t k = 0; k < entries->size(); ++k) {
      cases.push_back(tables.read_entry(*(*entries)[k].as_table(), static_cast<int>(first_number + k)));
      if (tables.fault()) break;
    }
  }
  if (tables.fault()) return Failure{file_message(file_name, *tables.fault())};
  return cases;
}

Result<CaseSet> read_case_file(const std::filesystem::path& path, KeysNeeded needed, unsigned workers) {
  const std::string name = path.string();
  KM_TRY_ASSIGN(text, read_case_bytes(name));
  try {
    return parse_case_text(text, name, needed, workers);
  } catch (const std::bad_alloc&) {
    return Failure{name + ": cannot read: " + std::strerror(ENOMEM)};
  }
}

}  // namespace km
