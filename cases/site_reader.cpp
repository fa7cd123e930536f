/*
 * Reads the TOML text of a site file into checked site inputs, or into one failure that names a
 * line of that file. `parse_site_text` checks the top level, then has one `SiteReader` take in the
 * emission cases and after them each site, since sources may draw their rates from those cases.
 * The reader is driven by tables of keys: a row gives a key's name, range and the member it fills,
 * and the member's type selects the `read_value` overload. Problems are recorded by `note` rather
 * than returned, so callers test for a fault between steps. `site_template` writes its example
 * from the same tables.
 */
#include "cases/site_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <span>
#include <type_traits>
#include <variant>

#include "cases/case_file_limits.h"
#include "cases/case_run.h"
#include "cases/case_tables.h"
#include "cases/file_message.h"
#include "cases/nearest_key.h"
#include "cases/plain_name.h"
#include "cases/site_memory.h"
#include "cases/site_root.h"
#include "cases/toml_text.h"
#include "core/emission/corrected_emission.h"
#include "core/results/nitrogen_oxides.h"
#include "core/results/substances.h"
#include "core/site/site_field.h"
#include "core/site/site_keys.h"

namespace km {
namespace {

using site::KeyKind;
using site::KeyRow;
using site::SiteKey;

// The tables that make up one site, allowed at the top level beside a [site] or inside a [[case]]
// entry that has [case.site].
constexpr std::string_view kSiteTables[] = {"site", "grid", "substance", "group", "source", "point", "zone"};

// Ten significant digits for messages, so 0.1 is shown as 0.1 and not with its binary tail. The
// longest such text, a sign, ten digits and an exponent, fits the buffer.
std::string number_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// The emission results a site's substance may take from an emission case:
// those of the emission calculation's substances by their emission keys
// (as corrected for projects), and the nitrogen oxides' shares of Mno2.
struct EmissionResult {
  // `emission_result` sets exactly one of the two, so after testing this one the other may be
  // dereferenced.
  std::optional<std::size_t> substance;  // in kSubstances
  std::optional<std::size_t> oxide;      // in kNitrogenOxides
};

std::optional<EmissionResult> emission_result(std::string_view key) {
  for (std::size_t k = 0; k < kSubstances.size(); ++k)
    if (kSubstances[k].emission_key == key) return EmissionResult{k, std::nullopt};
  for (std::size_t k = 0; k < kNitrogenOxides.size(); ++k)
    if (kNitrogenOxides[k].key == key) return EmissionResult{std::nullopt, k};
  return std::nullopt;
}

// "Mno2, Mso2, M3, Mco, Mv2o5, NO2" and `last` "NO".
std::string emission_result_names(std::string_view last) {
  std::vector<std::string_view> names;
  for (const km::Substance& s : kSubstances) names.push_back(s.emission_key);
  for (const NitrogenOxide& o : kNitrogenOxides) names.push_back(o.key);
  std::string text;
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Only the last name gets `last` in front. Messages pass " or ", the template passes ", " for
    // an even list.
    if (k > 0) text += k + 1 == names.size() ? last : ", ";
    text += names[k];
  }
  return text;
}

// "\"МРР-2017\" or \"ОНД-86\"".
std::string choices_text(const SiteKey& row) {
  std::string text;
  // The choices fill a fixed array from the front and the rest is empty, so the first empty entry
  // ends the list. For two choices the second sees an empty entry after it, or the array's end,
  // and gets " or ".
  for (std::size_t k = 0; k < row.choices.size() && !row.choices[k].empty(); ++k) {
    if (k > 0) text += k + 1 == row.choices.size() || row.choices[k + 1].empty() ? " or " : ", ";
    text += "\"" + std::string(row.choices[k]) + "\"";
  }
  return text;
}

// Each key table of a site file in the order of the template.
template <class Visit>
void for_each_key(const Visit& visit) {
  // The tables have different row types, so the visitor is given only the `SiteKey` they share.
  // The order of these calls is the order of the template's sections.
  for (const auto& row : site::kSiteKeys) visit(row.key);
  for (const auto& row : site::kImprintKeys) visit(row.key);
  for (const auto& row : site::kGridKeys) visit(row.key);
  for (const auto& row : site::kSubstanceKeys) visit(row.key);
  for (const auto& row : site::kGroupKeys) visit(row.key);
  for (const auto& row : site::kSourceKeys) visit(row.key);
  for (const auto& row : site::kPointKeys) visit(row.key);
  for (const auto& row : site::kZoneKeys) visit(row.key);
}

// A key table's rows and the object its keys fill.
template <class T, std::size_t N>
struct Fill {
  // Both members are references: a Fill is meant to live for one call of `read_keys`, while the
  // object it fills stays where it is.
  const std::array<KeyRow<T>, N>& rows;
  T& out;
};
// Spelt out for compilers without deduction for aggregates (clang 14).
template <class T, std::size_t N>
Fill(const std::array<KeyRow<T>, N>&, T&) -> Fill<T, N>;

// An emission case a source may take its rates from.
struct EmissionEntry {
  long line = 0;
  EmissionInputs inputs{};
  // Empty when the calculation refused the inputs; `refusal` then holds its first reason.
  std::optional<EmissionResults> results;
  EmissionOptions options;
  std::string refusal;  // "KEY: reason" when it has no result
};

// Holds what must outlast a single table. `emissions_` and `fault_` last for the whole file, while
// `prefix_`, `site_`, `site_shares_` and `codes_` are set afresh by `read_site`. After a fault the
// values read so far may be incomplete, so nothing may be taken from them until `fault` has been
// found empty.
class SiteReader {
 public:
  SiteReader(std::string_view file, std::uint64_t memory_limit) : file_(file), memory_limit_(memory_limit) {}

  const std::optional<FileFault>& fault() const { return fault_; }

  // Keeps the fault nearest the top of the file, whatever the order of discovery; of two on one
  // line the first noted stays. Faults at 40, then 12, then 12 again leave the second. Checks can
  // therefore go on after a fault and still report the earliest.
  void note(long line, std::string text) {
    if (!fault_ || line < fault_->line) fault_ = FileFault{line, std::nullopt, std::move(text)};
  }

  static long line_of(const toml::node& n) { return static_cast<long>(n.source().begin.line); }
  static long line_of(const toml::key& k) { return static_cast<long>(k.source().begin.line); }

  // An emission case of a [[case]] entry: its `name` and [case.emission],
  // read and computed as a case file's.
  void read_emission_entry(const toml::table& entry, int number) {
    const std::string which = "case " + std::to_string(number);
    static constexpr std::string_view kKnown[] = {"name", "emission"};
    bool strange = false;
    for (auto&& [key, value] : entry)
      if (std::find(std::begin(kKnown), std::end(kKnown), key.str()) == std::end(kKnown)) {
        note(line_of(key), unknown_key_message(key.str(), "[[case]] of a site file", kKnown));
        strange = true;
      }
    // Without this return a mistyped `emission` would also count as missing, and that fault,
    // placed at the entry's first line, would displace the more useful one about the typing.
    if (strange) return;
    if (!entry.contains("emission")) {
      note(line_of(entry), which + ": a site file's [[case]] holds [case.site] or [case.emission]");
      return;
    }
    if (!entry.contains("name")) {
      note(line_of(entry), which + ": an emission case of a site file needs a name for from_case");
      return;
    }
    CaseTables tables(KeysNeeded::Every, 0);
    const Case c = tables.read_entry(entry, number);
    // `c.emission` is dereferenced below without a test, so an entry with a fault must leave here.
    if (tables.fault()) {
      note(tables.fault()->line, tables.fault()->text);
      return;
    }
    EmissionEntry entry_out;
    entry_out.line = line_of(entry);
    entry_out.inputs = c.emission->values;
    entry_out.options = c.emission_options;
    // A refused calculation is not yet a fault of the file. Its reason is stored, and `take_rates`
    // reports it only if a source names this case.
    CaseRun run = run_case(c);
    if (run.emission)
      entry_out.results = *run.emission;
    else if (!run.refusals.empty())
      entry_out.refusal = run.refusals.front().key + ": " + run.refusals.front().reason;
    // `emplace` leaves an existing entry alone, so the first case keeps its name and the second is
    // the one reported.
    if (!emissions_.emplace(c.name, std::move(entry_out)).second)
      note(line_of(entry), which + ": the name '" + printable_text(c.name) + "' is already an emission case's");
  }

  // One site from `holder` (the file's top level or a [[case]] entry);
  // `prefix` is "" or "case.".
  std::optional<site::SiteInputs> read_site(const toml::table& holder, std::string_view prefix, long header) {
    site::SiteInputs in;
    // Lets the `read_value` overloads for groups and rates look up the substances read so far.
    site_ = &in;
    prefix_ = std::string(prefix);
    // Codes must be unique within a site only; two [[case]] sites may use the same ones.
    codes_.clear();
    const toml::table* s = table_of(holder, "site", header);
    const toml::table* g = table_of(holder, "grid", header);
    // Both tables are looked up before this test so that the earlier fault wins. `table_of` notes
    // a fault whenever it returns null, so past this point both pointers can be dereferenced.
    if (fault_) return std::nullopt;
    // Two key tables share the one [site] table: the second fills the nested `imprint`.
    read_keys(*s, title("site", false), Fill{site::kSiteKeys, in}, Fill{site::kImprintKeys, in.imprint});
    // Recorded from the presence of the keys, because the values in `in` cannot tell a given share
    // from a default one.
    site_shares_ = s->contains("nox_to_no2") || s->contains("nox_to_no");
    read_grid(*g, in);
    for_each_entry(holder, "substance", header, true, [&](const toml::table& t, const std::string& which) {
      site::Substance sub;
      read_keys(t, which, Fill{site::kSubstanceKeys, sub});
      check_code(t, which, sub.code);
      in.substances.push_back(std::move(sub));
    });
    // Groups and rates are checked against the substances' codes. Going on with a faulty list
    // could report good codes as unknown.
    if (fault_) return std::nullopt;
    for_each_entry(holder, "group", header, false, [&](const toml::table& t, const std::string& which) {
      site::Group group;
      read_keys(t, which, Fill{site::kGroupKeys, group});
      check_code(t, which, group.code);
      in.groups.push_back(std::move(group));
    });
    for_each_entry(holder, "source", header, true, [&](const toml::table& t, const std::string& which) {
      in.sources.push_back(read_source(t, which, in));
    });
    for_each_entry(holder, "point", header, false, [&](const toml::table& t, const std::string& which) {
      site::Point p;
      read_keys(t, which, Fill{site::kPointKeys, p});
      in.points.push_back(std::move(p));
    });
    for_each_entry(holder, "zone", header, false, [&](const toml::table& t, const std::string& which) {
      site::Zone z;
      read_keys(t, which, Fill{site::kZoneKeys, z});
      in.zones.push_back(std::move(z));
    });
    site_ = nullptr;
    if (fault_) return std::nullopt;
    // Comes last because the estimate counts everything the site holds, and because the node
    // counts are only known to fit once `read_grid` has passed the grid.
    check_memory(*g, in);
    if (fault_) return std::nullopt;
    return in;
  }

 private:
  // The table's name as the file writes it: with the prefix "case.", a listed substance is
  // [[case.substance]] and the grid is [case.grid].
  std::string title(std::string_view table, bool listed) const {
    return listed ? "[[" + prefix_ + std::string(table) + "]]" : "[" + prefix_ + std::string(table) + "]";
  }

  // Returns null only with a fault noted. A missing table has no line of its own, so it is
  // reported at `header`: 1 for a file of one site, else the line of its [[case]] entry.
  const toml::table* table_of(const toml::table& holder, std::string_view name, long header) {
    const toml::node* n = holder.get(name);
    if (n == nullptr) {
      note(header, "no " + title(name, false) + " table");
      return nullptr;
    }
    const toml::table* t = n->as_table();
    if (t == nullptr)
      note(line_of(*n),
           prefix_ + std::string(name) + ": a table is expected, not " + std::string(toml_type_name(n->type())));
    return t;
  }

  template <class Visit>
  void for_each_entry(const toml::table& holder, std::string_view name, long header, bool needed, const Visit& visit) {
    const toml::node* n = holder.get(name);
    if (n == nullptr) {
      if (needed) note(header, "no " + title(name, true) + " entries");
      return;
    }
    const toml::array* list = n->as_array();
    // The loop below dereferences every `as_table()`, which this test makes valid. An absent list
    // has already returned and is a fault only when `needed`.
    if (list == nullptr || !list->is_array_of_tables()) {
      note(line_of(*n), prefix_ + std::string(name) + ": " + title(name, true) + " entries are expected, not " +
                            std::string(toml_type_name(n->type())));
      return;
    }
    // Entries are numbered from 1 in messages, as in "[[source]] 2".
    for (std::size_t k = 0; k < list->size(); ++k)
      visit(*(*list)[k].as_table(), title(name, true) + " " + std::to_string(k + 1));
  }

  // Each key of a table through its row of the tables `fills`; unknown keys
  // and missing needed keys are faults. `which` begins the messages of this
  // table, `label` those of its values ("wind." for a wind's).
  template <class... Fills>
  void read_keys(const toml::table& t, const std::string& which, Fills... fills) {
    read_keys_labelled(t, which, "", fills...);
  }

  template <class... Fills>
  void read_keys_labelled(const toml::table& t, const std::string& which, std::string_view label, Fills... fills) {
    // Gathers the keys of all the tables in `fills`, so that the nearest key suggested for a
    // typing slip can come from any of them.
    std::vector<std::string_view> known;
    (
        [&] {
          for (const auto& row : fills.rows) known.push_back(row.key.key);
        }(),
        ...);
    // Set when a key is unknown, to skip the search for missing keys. A missing key is reported at
    // the table's first line and would otherwise win over the misspelt one further down.
    bool strange = false;
    for (auto&& [key, value] : t) {
      const long line = line_of(key);
      // The tables are tried in order and the first that knows the key takes it, so a key listed
      // in two of them fills only the first. A key whose value was refused still counts as found:
      // its fault is already noted.
      const bool found = (fill_key(fills, key.str(), value, line, label) || ...);
      if (!found) {
        note(line, unknown_key_message(key.str(), which, known));
        strange = true;
      }
    }
    // A mistyped key is the fault, not the key it stands for.
    if (strange) return;
    (
        [&] {
          for (const auto& row : fills.rows)
            if (row.key.needed && !t.contains(row.key.key)) {
              std::string what(row.key.meaning);
              if (!row.key.unit.empty()) what += ", " + std::string(row.key.unit);
              note(line_of(t), which + " lacks the key '" + std::string(row.key.key) + "' (" + what + ")");
            }
        }(),
        ...);
  }

  template <class T, std::size_t N>
  bool fill_key(const Fill<T, N>& fill, std::string_view key, const toml::node& value, long line,
                std::string_view label) {
    // Returns whether the key belongs to this table, not whether its value was good.
    for (const KeyRow<T>& row : fill.rows) {
      if (row.key.key != key) continue;
      const std::string what = std::string(label) + std::string(key);
      // Only a substance has a background that may be given as a table of sectors, and
      // `read_sectors` takes a `Substance`, so this branch must not be compiled for other types. A
      // plain number falls through to the ordinary route.
      if constexpr (std::is_same_v<T, site::Substance>)
        if (row.key.kind == KeyKind::Background && value.is_table()) {
          read_sectors(*value.as_table(), what, fill.out);
          return true;
        }
      // `member` is a variant of pointers to members, and the type behind the pointer selects the
      // overload of `read_value`. A member of a new type therefore needs an overload of its own.
      std::visit(
          [&](auto member) {
            // A type larger than T is no member of it: not instantiated for T
            // (GCC would warn of the access it cannot rule out).
            if constexpr (sizeof(fill.out.*member) <= sizeof(T))
              read_value(row.key, value, line, what, fill.out.*member);
          },
          row.member);
      return true;
    }
    return false;
  }

  // For example "above 0 and at most 100 m"; an infinite upper bound is left out.
  std::string range_text(const SiteKey& row) const {
    std::string r = row.low_open ? "above " + number_text(row.low) : "at least " + number_text(row.low);
    if (std::isfinite(row.high)) r += " and at most " + number_text(row.high);
    if (!row.unit.empty()) r += " " + std::string(row.unit);
    return r;
  }

  // Checks the type, then the range, then the size, and writes `out` only if all pass, so a
  // refused value leaves the default in place.
  bool number_in(const SiteKey& row, const toml::node& v, long line, double& out, std::string_view what) {
    const std::optional<double> number = file_double(v);
    if (!number) {
      note(line, std::string(what) + ": a number is expected, not " + std::string(toml_type_name(v.type())));
      return false;
    }
    const double x = *number;
    // With a low of 0, `low_open` refuses 0 itself, and without it 0 is accepted. The upper bound
    // is always included; an infinite one admits any finite number.
    if (!std::isfinite(x) || (row.low_open ? !(x > row.low) : !(x >= row.low)) || !(x <= row.high)) {
      note(line, std::string(what) + ": " + number_text(x) + " is not " + range_text(row));
      return false;
    }
    // A subnormal number is no quantity to compute with: its shares and ratios underflow.
    if (x != 0 && std::fabs(x) < std::numeric_limits<double>::min()) {
      note(line, std::string(what) + ": " + number_text(x) + " is too small to compute with (0, or at least " +
                     number_text(std::numeric_limits<double>::min()) + ")");
      return false;
    }
    out = x;
    return true;
  }

  std::optional<std::string> text_of(const toml::node& v, long line, std::string_view what) {
    if (const auto* t = v.as_string()) return t->get();
    note(line, std::string(what) + ": a string is expected, not " + std::string(toml_type_name(v.type())));
    return std::nullopt;
  }

  // The values of each kind of key, by the type of the member it fills.
  void read_value(const SiteKey& row, const toml::node& v, long line, const std::string& what, double& out) {
    number_in(row, v, line, out, what);
  }

  void read_value(const SiteKey& row, const toml::node& v, long line, const std::string& what,
                  std::optional<double>& out) {
    // Read into a local first, so that a refused number leaves the optional empty.
    double x = 0;
    if (number_in(row, v, line, x, what)) out = x;
  }

  void read_value(const SiteKey&, const toml::node& v, long line, const std::string& what, bool& out) {
    if (const auto* flag = v.as_boolean())
      out = flag->get();
    else
      note(line, what + ": true or false is expected, not " + std::string(toml_type_name(v.type())));
  }

  // A background by the wind's sector: every value needed.
  void read_sectors(const toml::table& t, const std::string& what, site::Substance& s) {
    // Two objects are filled from one table: the calm value goes into the substance's own
    // `background`, the rest into `sectors`. The label makes messages name a value by its full
    // path, such as "background." and the key.
    site::BackgroundSectors sectors;
    read_keys_labelled(t, what, what + ".", Fill{site::kCalmBackgroundKeys, s},
                       Fill{site::kSectorBackgroundKeys, sectors});
    s.background_sectors = sectors;
  }

  void read_value(const SiteKey& row, const toml::node& v, long line, const std::string& what, std::string& out) {
    const std::optional<std::string> text = text_of(v, line, what);
    if (!text) return;
    out = *text;
    if (row.kind == KeyKind::Name)
      if (const std::optional<std::string> fault = shown_name_fault(out)) note(line, what + ": " + *fault);
    // An empty code passes here; for substances and groups `check_code` refuses it and names the
    // entry.
    if (row.kind == KeyKind::Code && !out.empty() && !plain_code(out))
      note(line, what + ": '" + printable_text(out) + "' is not a code (1 to " + std::to_string(kMostCodeCharacters) +
                     " Latin letters, digits, '-' or '_')");
    // `take_rates` dereferences the result of `emission_result` for a substance's `from` without a
    // test and relies on this refusal.
    if (row.kind == KeyKind::EmissionKey && !emission_result(out))
      note(line,
           what + ": '" + printable_text(out) + "' is not an emission result (" + emission_result_names(" or ") + ")");
  }

  template <class E>
  requires std::is_enum_v<E>
  void read_value(const SiteKey& row, const toml::node& v, long line, const std::string& what, E& out) {
    const std::optional<std::string> text = text_of(v, line, what);
    if (!text) return;
    const auto at = std::find(row.choices.begin(), row.choices.end(), *text);
    // The unused choices are empty strings, so an empty text would match one of them and yield a
    // value that is no enumerator; it is refused before the position is used.
    if (text->empty() || at == row.choices.end()) {
      note(line, what + ": '" + printable_text(*text) + "' is not a " + std::string(row.key) + " (" +
                     choices_text(row) + ")");
      return;
    }
    // The position in the list becomes the enumerator, the second choice giving 1. A row's choices
    // must therefore stand in the order of the enum, whose values must count up from 0.
    out = static_cast<E>(at - row.choices.begin());
  }

  void read_value(const SiteKey&, const toml::node& v, long line, const std::string& what,
                  std::optional<site::Wind>& out) {
    const toml::table* t = v.as_table();
    if (t == nullptr) {
      note(line,
           what + ": a table { from = DEG, speed = M_S } is expected, not " + std::string(toml_type_name(v.type())));
      return;
    }
    site::Wind w;
    read_keys_labelled(*t, what, what + ".", Fill{site::kWindKeys, w});
    // A wind with only one of its two parts would silently take the default for the other.
    if (!t->contains("from") || !t->contains("speed")) note(line, what + ": both 'from' and 'speed' are needed");
    out = w;
  }

  void read_value(const SiteKey& row, const toml::node& v, long line, const std::string& what,
                  std::vector<double>& out) {
    const toml::array* a = v.as_array();
    if (a == nullptr || a->empty()) {
      note(line, what + ": a list of numbers is expected");
      return;
    }
    // The file's list replaces any default values instead of adding to them.
    out.clear();
    for (const toml::node& e : *a) {
      double x = 0;
      if (!number_in(row, e, line, x, what)) return;
      out.push_back(x);
    }
    // Whoever uses the list gets it in ascending order whatever the order in the file; repeated
    // numbers are kept.
    std::sort(out.begin(), out.end());
  }

  void read_value(const SiteKey& row, const toml::node& v, long line, const std::string& what,
                  std::optional<std::array<double, 2>>& out) {
    // A refused pair leaves the member empty, with the fault noted by `read_pair`.
    out = read_pair(row, v, line, what);
  }

  void read_value(const SiteKey& row, const toml::node& v, long line, const std::string& what,
                  std::vector<std::array<double, 2>>& out) {
    const toml::array* a = v.as_array();
    // Fewer than three points enclose no area.
    if (a == nullptr || a->size() < 3) {
      note(line, what + ": a list of at least three [x, y] points is expected");
      return;
    }
    for (const toml::node& e : *a) {
      const auto pair = read_pair(row, e, line, what);
      if (!pair) return;
      out.push_back(*pair);
    }
  }

  // A group's substances: codes of the site's substances, each once.
  void read_value(const SiteKey&, const toml::node& v, long line, const std::string& what,
                  std::vector<std::string>& out) {
    const toml::array* a = v.as_array();
    if (a == nullptr || a->empty()) {
      note(line, what + ": a list of substance codes is expected");
      return;
    }
    for (const toml::node& e : *a) {
      const auto* code = e.as_string();
      if (code == nullptr) {
        note(line, what + ": a substance code (a string) is expected, not " + std::string(toml_type_name(e.type())));
        return;
      }
      // Needs the substances to have been read, which `read_site` ensures by taking them before
      // the groups.
      if (!known_substance(code->get())) {
        note(line, what + ": '" + printable_text(code->get()) + "' is not the code of a [[" + prefix_ +
                       "substance]] (nearest: '" + std::string(nearest_key(code->get(), substance_codes())) + "')");
        return;
      }
      // A repeated code would count the same substance twice in the group's sum.
      if (std::find(out.begin(), out.end(), code->get()) != out.end()) {
        note(line, what + ": '" + printable_text(code->get()) + "' is named twice");
        return;
      }
      out.push_back(code->get());
    }
  }

  // A source's rates by the codes of the site's substances.
  void read_value(const SiteKey& row, const toml::node& v, long line, const std::string& what,
                  std::vector<site::Emission>& out) {
    const toml::table* rates = v.as_table();
    if (rates == nullptr) {
      note(line, what + ": a table { \"CODE\" = G_S, ... } is expected, not " + std::string(toml_type_name(v.type())));
      return;
    }
    // The library iterates a table by sorted key, not in the order of the file, so the loop
    // carries on past a bad entry and lets `note` keep the one nearest the top.
    for (auto&& [code, rate] : *rates) {
      if (!known_substance(code.str())) {
        note(line_of(code), what + ": '" + printable_text(code.str()) + "' is not the code of a [[" + prefix_ +
                                "substance]] (nearest: '" + std::string(nearest_key(code.str(), substance_codes())) +
                                "')");
        continue;
      }
      site::Emission e{std::string(code.str()), 0};
      if (number_in(row, rate, line_of(code), e.rate, what + "." + std::string(code.str()))) out.push_back(e);
    }
  }

  std::optional<std::array<double, 2>> read_pair(const SiteKey& row, const toml::node& v, long line,
                                                 std::string_view what) {
    const toml::array* a = v.as_array();
    if (a == nullptr || a->size() != 2) {
      note(line, std::string(what) + ": a pair of numbers [x, y] is expected");
      return std::nullopt;
    }
    std::array<double, 2> out{};
    for (std::size_t i = 0; i < 2; ++i)
      if (!number_in(row, *a->get(i), line, out[i], what)) return std::nullopt;
    return out;
  }

  void read_grid(const toml::table& t, site::SiteInputs& in) {
    read_keys(t, title("grid", false), Fill{site::kGridKeys, in.grid});
    // The step divides below, so 0 must not get through even when no fault was noted.
    if (fault_ || in.grid.step <= 0) return;
    // The nodes along each side, first as a double: beyond the most nodes
    // a grid may have, their count would not fit the model's integers.
    const double most = static_cast<double>(site::kMostGridNodes);
    const std::string most_text = std::to_string(site::kMostGridNodes);
    const long line = line_of(*t.get("step"));
    const std::string advice = "; take a larger step or a smaller grid";
    // Written as a negated "less than" so that a quotient that overflows is refused too: a width
    // of 1e300 over a step of 1e-10 gives infinity, which is not below the limit.
    if (!(in.grid.width / in.grid.step < most) || !(in.grid.height / in.grid.step < most)) {
      note(line, "step: the grid has more than " + most_text + " nodes along a side" + advice);
      return;
    }
    // Sides that each pass can still be too many together, and their product needs 64 bits: 100
    // 000 by 100 000 nodes is 10 000 000 000, more than 32 bits hold.
    const std::uint64_t nodes = static_cast<std::uint64_t>(site::grid_nodes_along(in.grid.width, in.grid.step)) *
                                static_cast<std::uint64_t>(site::grid_nodes_along(in.grid.height, in.grid.step));
    if (nodes > site::kMostGridNodes)
      note(line, "step: the grid has " + std::to_string(nodes) + " nodes, more than " + most_text + advice);
  }

  // The memory the site asks for, refused at the grid's step above the limit.
  void check_memory(const toml::table& grid, const site::SiteInputs& in) {
    const std::uint64_t bytes = site_memory_bytes(in);
    // A need exactly equal to the limit is accepted. The nodes are counted again below only for
    // the message.
    if (bytes <= memory_limit_) return;
    const std::uint64_t nodes = static_cast<std::uint64_t>(site::grid_nodes_along(in.grid.width, in.grid.step)) *
                                static_cast<std::uint64_t>(site::grid_nodes_along(in.grid.height, in.grid.step));
    note(line_of(*grid.get("step")),
         "step: the site needs about " + memory_text(bytes) + " of memory (" + std::to_string(nodes) + " nodes × " +
             std::to_string(in.substances.size() + in.groups.size()) +
             " substances and groups, with its outputs), more than the limit of " + memory_text(memory_limit_) +
             "; take a larger step, a smaller grid or fewer substances, or raise the limit with --memory-limit");
  }

  // A substance's or group's code: not empty, and not another's.
  void check_code(const toml::table& t, const std::string& which, const std::string& code) {
    if (t.contains("code") && code.empty()) note(line_of(*t.get("code")), which + ": code: the code is empty");
    // Substances and groups share one set because the outputs tell layers apart by code alone:
    // column names in the CSV files and keys in the JSON would collide. A code that is missing
    // altogether is left to the check for needed keys.
    if (!code.empty() && !codes_.insert(code).second)
      note(line_of(*t.get("code")),
           which + ": code: '" + printable_text(code) + "' is already another substance's or group's");
  }

  // Usable only while `site_` points to the site being read, from its substances onwards.
  bool known_substance(std::string_view code) const {
    return std::any_of(site_->substances.begin(), site_->substances.end(),
                       [&](const site::Substance& s) { return s.code == code; });
  }
  // The views point into the substances' own strings, so the list must be used before that vector
  // changes.
  std::vector<std::string_view> substance_codes() const {
    std::vector<std::string_view> codes;
    for (const site::Substance& s : site_->substances) codes.push_back(s.code);
    return codes;
  }

  site::Source read_source(const toml::table& t, const std::string& which, const site::SiteInputs& in) {
    site::Source s;
    read_keys(t, which, Fill{site::kSourceKeys, s});
    // Faults about rates are best shown where the rates are given. Without either key the entry's
    // own line stands, and with both the later one in this list, `from_case`, is used.
    long rates_line = line_of(t);
    for (const char* key : {"emissions", "from_case"})
      if (const toml::node* n = t.get(key)) rates_line = line_of(*n);
    if (fault_) return s;
    read_shape(t, which, s);
    if (fault_) return s;
    if (t.contains("emissions") && t.contains("from_case")) {
      note(rates_line, which + ": give either emissions or from_case, not both");
    } else if (t.contains("from_case")) {
      take_rates(s, in, which, rates_line);
    } else if (!t.contains("emissions")) {
      note(line_of(t), which + " has neither emissions nor from_case (the emission rates, g/s)");
    }
    // Runs after both ways of giving rates, so it also catches an emission case that yields
    // nothing above 0. `none_of` is true for an empty list, so an empty `emissions` table is
    // refused as well.
    if (!fault_ &&
        std::none_of(s.emissions.begin(), s.emissions.end(), [](const site::Emission& e) { return e.rate > 0; }))
      note(rates_line, which + ": the source emits nothing (no rate above 0)");
    return s;
  }

  // A stack is placed by x, y and needs a gas velocity above 0; an area or a
  // line by its centre line x1, y1 - x2, y2 and width (x, y its middle),
  // and may have w0 = 0 (an unorganised source).
  void read_shape(const toml::table& t, const std::string& which, site::Source& s) {
    static constexpr std::string_view kStack[] = {"x", "y"};
    static constexpr std::string_view kRectangle[] = {"x1", "y1", "x2", "y2", "width"};
    const bool stack = s.kind == site::SourceKind::Point;
    // Each shape refuses the keys of the other here and requires its own in the next loop; the two
    // lists simply swap places.
    for (std::string_view key : stack ? std::span<const std::string_view>(kRectangle) : std::span(kStack))
      if (const toml::node* n = t.get(key))
        note(line_of(*n),
             which + ": " + std::string(key) +
                 (stack ? ": only an area or a line source (kind = \"area\" or \"line\") has it"
                        : ": an area or a line source is placed by x1, y1, x2, y2 (x, y are their middle)"));
    for (std::string_view key : stack ? std::span<const std::string_view>(kStack) : std::span(kRectangle))
      if (!t.contains(key)) {
        const SiteKey& row = source_key(key);
        note(line_of(t), which + " lacks the key '" + std::string(key) + "' (" + std::string(row.meaning) + ", " +
                             std::string(row.unit) + ")");
      }
    if (fault_) return;
    if (stack) {
      if (const toml::node* w0 = t.get("w0"); w0 != nullptr && !(s.w0 > 0)) {
        // The key's own range lets w0 be 0 for the sake of areas and lines. A copy of the row is
        // narrowed so that the message says "above" for a stack while the shared table stays as it
        // is.
        SiteKey row = source_key("w0");
        row.low_open = true;
        note(line_of(*w0), "w0: " + number_text(s.w0) + " is not " + range_text(row));
      }
      return;
    }
    // Two equal ends give no direction along which to lay the rectangle. Past the loops above `x2`
    // is known to be present, so the line below may dereference it.
    if (s.x1 == s.x2 && s.y1 == s.y2) {
      note(line_of(*t.get("x2")), which + ": x2, y2: the centre line has no length (it ends where it starts)");
      return;
    }
    // An area or a line gets the x, y that a stack gives directly: ends at 0, 40 and 100, 0 make
    // 50, 20.
    s.x = (s.x1 + s.x2) / 2;
    s.y = (s.y1 + s.y2) / 2;
  }

  static const SiteKey& source_key(std::string_view key) {
    for (const auto& row : site::kSourceKeys)
      if (row.key.key == key) return row.key;
    // Keeps the function total. The names used by `read_shape` must match rows of the table, or a
    // message would describe the first row instead.
    return site::kSourceKeys.front().key;
  }

  void take_rates(site::Source& s, const site::SiteInputs& in, const std::string& which, long line) {
    const auto found = emissions_.find(s.from_case);
    // The name is looked up among cases already read, so every emission case must be entered
    // before the first site.
    if (found == emissions_.end()) {
      std::vector<std::string_view> names;
      for (const auto& [name, entry] : emissions_) names.push_back(name);
      std::string msg = which + ": from_case: no emission case named '" + printable_text(s.from_case) + "' in the file";
      if (!names.empty()) msg += " (nearest: '" + std::string(nearest_key(s.from_case, names)) + "')";
      note(line, msg);
      return;
    }
    if (!found->second.results) {
      note(line, which + ": from_case: the emission case '" + printable_text(s.from_case) +
                     "' has no result: " + found->second.refusal);
      return;
    }
    // The site's shares of the nitrogen oxides, when it gives them, else the case's own.
    const EmissionEntry& e = found->second;
    EmissionOptions options = e.options;
    // One share given in [site] is enough to take both from the site; mixing one of its shares
    // with the other from the case is avoided.
    if (site_shares_) {
      options.nox_to_no2 = in.nox_to_no2;
      options.nox_to_no = in.nox_to_no;
    }
    // Worked out anew for each source, since the shares depend on the site and one case may serve
    // several sites.
    const CorrectedEmission corrected = corrected_emission(e.inputs, *e.results, options);
    // Records that some substance names a result, whatever its rate turns out to be, so a missing
    // `from` and an emission of nothing get different messages.
    bool any = false;
    for (const site::Substance& sub : in.substances) {
      if (sub.from.empty()) continue;
      any = true;
      const EmissionResult r = *emission_result(sub.from);
      const double rate = r.substance ? corrected.rate[*r.substance] : corrected.oxide_rate[*r.oxide];
      // A substance without a usable rate is left out of the list; if that leaves the list empty,
      // `read_source` reports the source. A substance "0304" with `from` "NO" gets the oxide's
      // rate under its own code.
      if (std::isfinite(rate) && rate > 0) s.emissions.push_back(site::Emission{sub.code, rate});
    }
    if (!any)
      note(line, which + ": from_case: no [[" + prefix_ + "substance]] says by 'from' which emission result it is");
  }

  std::string_view file_;
  // Bytes; a site is refused only above it.
  std::uint64_t memory_limit_;
  // Put before table names in messages: "case." inside a [[case]] entry, else empty.
  std::string prefix_;
  const site::SiteInputs* site_ = nullptr;  // the site being read
  bool site_shares_ = false;                // its [site] gives nox_to_no2 or nox_to_no
  std::set<std::string> codes_;
  // By name, for all the sites of the file. The transparent comparison allows a lookup without
  // building a string.
  std::map<std::string, EmissionEntry, std::less<>> emissions_;
  std::optional<FileFault> fault_;
};

}  // namespace

Result<SiteSet> parse_site_text(std::string_view text, std::string_view file_name, std::uint64_t memory_limit) {
  KM_TRY_ASSIGN(root, parse_toml_text(text, file_name));
  if (!holds_site(root)) return Failure{file_message(file_name, 1, "no [site] or [case.site] table")};
  SiteReader reader(file_name, memory_limit);
  // Turns the recorded fault into the failure to return. It is asked after every stage, since the
  // reader's methods do not stop the caller themselves.
  const auto failed = [&]() -> std::optional<Failure> {
    if (!reader.fault()) return std::nullopt;
    return Failure{file_message(file_name, *reader.fault())};
  };
  SiteSet set;
  const toml::array* entries = nullptr;
  if (const toml::node* list = root.get("case")) {
    entries = list->as_array();
    if (entries == nullptr || !entries->is_array_of_tables()) {
      reader.note(SiteReader::line_of(*list),
                  "case: [[case]] entries are expected, not " + std::string(toml_type_name(list->type())));
      return *failed();
    }
  }
  // With a [site] at the top level the file is one site, and its [[case]] entries can only be
  // emission cases.
  const bool single = root.contains("site");
  std::vector<std::string_view> top_known(std::begin(kSiteTables), std::end(kSiteTables));
  top_known.push_back("case");
  // Two faults are told apart: a name that is no table of a site at all, and a site's table
  // standing at the top level of a file whose sites are in [[case]] entries.
  for (auto&& [key, value] : root)
    if (std::find(top_known.begin(), top_known.end(), key.str()) == top_known.end())
      reader.note(SiteReader::line_of(key), "unknown key '" + printable_text(key.str()) +
                                                "' in the file's top level (nearest known key: '" +
                                                std::string(nearest_key(key.str(), top_known)) + "')");
    else if (!single && key.str() != "case")
      reader.note(SiteReader::line_of(key), "[" + std::string(key.str()) +
                                                "] belongs to a [site]; with [[case]] entries each has [case." +
                                                std::string(key.str()) + "]");
  if (auto f = failed()) return *f;

  // The emission cases first: any site may take rates from them.
  if (entries)
    for (std::size_t k = 0; k < entries->size(); ++k) {
      const toml::table& e = *(*entries)[k].as_table();
      // In a file of one site every entry goes this way, so an entry with a [case.site] is refused
      // there as having an unknown key.
      if (single || !e.contains("site")) reader.read_emission_entry(e, static_cast<int>(k + 1));
    }
  if (auto f = failed()) return *f;

  if (single) {
    std::optional<site::SiteInputs> in = reader.read_site(root, "", 1);
    if (auto f = failed()) return *f;
    // `read_site` returns nothing only when a fault is noted, so after the test above the optional
    // can be dereferenced.
    set.sites.push_back(SiteCase{"", 1, std::move(*in)});
    return set;
  }
  set.listed = true;
  std::map<std::string, std::size_t> names;
  for (std::size_t k = 0; entries && k < entries->size(); ++k) {
    const toml::table& e = *(*entries)[k].as_table();
    // Emission cases were dealt with earlier. They still count in the numbering, so a site in the
    // third entry is "case 3" even if the first two are emissions.
    if (!e.contains("site")) continue;
    const long line = SiteReader::line_of(e);
    const std::string which = "case " + std::to_string(k + 1);
    SiteCase sc;
    sc.line = static_cast<int>(line);
    // An entry without a name is called by its number.
    sc.name = std::to_string(k + 1);
    // "emission" is not among these, so an entry cannot hold both a site and an emission case.
    std::vector<std::string_view> known(std::begin(kSiteTables), std::end(kSiteTables));
    known.push_back("name");
    for (auto&& [key, value] : e) {
      if (key.str() == "name") {
        if (const auto* t = value.as_string())
          sc.name = t->get();
        else
          reader.note(SiteReader::line_of(key),
                      which + ": name: a string is expected, not " + std::string(toml_type_name(value.type())));
        if (!plain_file_name(sc.name))
          reader.note(SiteReader::line_of(key),
                      which + ": the name '" + printable_text(sc.name) + "' is not a plain file name");
      } else if (std::find(known.begin(), known.end(), key.str()) == known.end()) {
        reader.note(SiteReader::line_of(key), "unknown key '" + printable_text(key.str()) +
                                                  "' in [[case]] (nearest known key: '" +
                                                  std::string(nearest_key(key.str(), known)) + "')");
      }
    }
    // A fault noted in the loop above makes `read_site` give up at its first test, so the one
    // check after it covers both.
    std::optional<site::SiteInputs> in = reader.read_site(e, "case.", line);
    if (auto f = failed()) return *f;
    // Default names take part too: a second entry named "3" clashes with a third that has no name.
    const auto [at, fresh] = names.emplace(sc.name, k + 1);
    if (!fresh)
      return Failure{
          file_message(file_name, line,
                       which + ": the name '" + sc.name + "' is already that of case " + std::to_string(at->second))};
    sc.inputs = std::move(*in);
    set.sites.push_back(std::move(sc));
  }
  if (set.sites.empty()) return Failure{file_message(file_name, 1, "no [site] or [case.site] table")};
  return set;
}

Result<SiteSet> read_site_file(const std::filesystem::path& path, std::uint64_t memory_limit) {
  const std::string name = path.string();
  KM_TRY_ASSIGN(text, read_case_bytes(name));
  // A file that fits in memory as text can still exhaust it once parsed; this is reported as a
  // failure of the file instead of ending the program.
  try {
    return parse_site_text(text, name, memory_limit);
  } catch (const std::bad_alloc&) {
    return Failure{name + ": cannot read: " + std::strerror(ENOMEM)};
  }
}

std::string site_template() {
  std::string out =
      "# Площадка: несколько источников, несколько веществ, приземное поле на сетке\n"
      "# и в контрольных точках при наихудшем ветре (karmitas run FILE --out DIR).\n"
      "# x на восток, y на север, м; направление ветра - откуда дует, градусы от севера.\n"
      "# Ключи без пометки \"необязательно\" нужны.\n";
  std::string_view table;
  for_each_key([&](const SiteKey& row) {
    // A heading is written whenever the table's name changes, so the rows of one table must stand
    // together. The name starts empty, which gives the first row its heading.
    if (row.table != table) {
      table = row.table;
      // Only [site] and [grid] occur once; the other tables are lists.
      const bool listed = table != "site" && table != "grid";
      out += listed ? "\n[[" + std::string(table) + "]]\n" : "\n[" + std::string(table) + "]\n";
    }
    std::string comment(row.meaning);
    if (row.kind == KeyKind::EmissionKey) comment += ": " + emission_result_names(", ");
    if (!row.unit.empty()) comment += ", " + std::string(row.unit);
    // Keys that depend on the source's kind, and the rates, are not marked optional although their
    // rows do not demand them: `read_shape` and `read_source` ask for them case by case.
    if (!row.needed && !row.by_kind && row.kind != KeyKind::Rates) comment += " (необязательно)";
    std::string line = std::string(row.key) + " = " + std::string(row.example);
    if (row.commented) line = "# " + line;
    out += line + "  # " + comment + "\n";
    // The group and the rates name further substances.
    if (row.table == "substance" && row.key == "from")
      out +=
          "\n[[substance]]\ncode = \"0304\"\nname = \"Азота оксид\"\npdk = 0.4\nF = 1\n# from = \"NO\"\n"
          "\n[[substance]]\ncode = \"0330\"\nname = \"Серы диоксид\"\npdk = 0.5\nF = 1\n# from = \"Mso2\"\n";
  });
  return out;
}

}  // namespace km
