/*
 * Maps parsed TOML tables to Case values. read_root handles the top level and read_entry one
 * entry; both hand the calculation tables to read_inputs, which is driven by the field tables, and
 * the limits to read_limits. Faults are not thrown or returned: they go through note(), and
 * reading often continues after one. What these methods return is therefore usable only once
 * fault() has been found empty.
 */
#include "cases/case_tables.h"

#include <algorithm>
#include <span>
#include <type_traits>
#include <vector>

#include "cases/case_limits.h"
#include "cases/field_value.h"
#include "cases/key_index.h"
#include "cases/nearest_key.h"
#include "cases/plain_name.h"
#include "cases/toml_text.h"
#include "core/emission/emission_option_keys.h"

namespace km {
namespace {

// Built at compile time; find() gives a key's row in the field table, or the table's size for a
// key that is not there.
constexpr KeyIndex kEmissionKeys(kEmissionFields);
constexpr KeyIndex kDispersionKeys(kDispersionFields);

}  // namespace

// Returns the entries unread, for the caller to pass to read_entry. `single` is filled only when
// there are no entries here or elsewhere and the keys had no fault; otherwise it stays as it was.
const toml::array* CaseTables::read_root(const toml::table& root, bool entries_elsewhere, std::optional<Case>& single) {
  static constexpr std::string_view kKnown[] = {"emission", "dispersion", "limits", "case"};
  const toml::array* entries = nullptr;
  const toml::node* list = root.get("case");
  if (list != nullptr) {
    entries = list->as_array();
    // Callers dereference as_table() on each element, so an array such as [1, 2] has to be stopped
    // here.
    if (entries == nullptr || !entries->is_array_of_tables()) {
      note(line_of(list->source()),
           "case: [[case]] entries are expected, not " + std::string(toml_type_name(list->type())));
      entries = nullptr;
    }
  }
  // True even when "case" itself was faulty, so such a file is never read as a single case.
  const bool listed = list != nullptr || entries_elsewhere;
  for (auto&& [key, value] : root) {
    const long line = line_of(key.source());
    if (key.str() == "case") continue;
    if (key.str() != "emission" && key.str() != "dispersion" && key.str() != "limits")
      note(line, unknown_key_message(key.str(), "the file's top level", kKnown));
    else if (listed)
      note(line, std::string(1, '[').append(key.str()).append("] cannot stand beside [[case]] entries"));
  }
  if (listed || fault_) return entries;
  Case c;
  c.line = 1;
  // Emission goes first: whether it gave a result decides if the dispersion table may leave out
  // its rates.
  if (const toml::node* e = root.get("emission")) c.emission = read_emission(*e, "[emission]", c.emission_options);
  if (const toml::node* d = root.get("dispersion"))
    c.dispersion = read_dispersion(*d, "[dispersion]", c.emission.has_value());
  if (const toml::node* l = root.get("limits")) c.limits = limits_of(*l, "[limits]");
  // With KeysNeeded::Any an empty file is accepted and gives a case without either calculation.
  if (!fault_ && !c.emission && !c.dispersion && needed_ == KeysNeeded::Every)
    note(1, "no [emission], [dispersion] or [[case]] table");
  single = std::move(c);
  return nullptr;
}

Case CaseTables::read_entry(const toml::table& entry, int number) {
  static constexpr std::string_view kKnown[] = {"name", "emission", "dispersion", "limits"};
  Case c;
  c.line = line_of(entry.source());
  // The default stands before the keys are read, so an entry without a name, or with one of the
  // wrong type, has its number as name.
  c.name = std::to_string(number);
  const auto which = [number] { return "case " + std::to_string(number); };
  for (auto&& [key, value] : entry) {
    const long line = line_of(key.source());
    if (key.str() == "name") {
      if (const auto* text = value.as_string())
        c.name = text->get();
      else
        note(line, which() + ": name: a string is expected, not " + std::string(toml_type_name(value.type())));
      if (!plain_file_name(c.name))
        note(line, which() + ": the name '" + printable_text(c.name, c.name.size()) + "' is not a plain file name");
    } else if (key.str() != "emission" && key.str() != "dispersion" && key.str() != "limits") {
      note(line, unknown_key_message(key.str(), "[[case]]", kKnown));
    }
  }
  // Read by name after the loop, not inside it, so that emission precedes dispersion whatever the
  // order of the keys.
  if (const toml::node* e = entry.get("emission"))
    c.emission = read_emission(*e, "[case.emission]", c.emission_options);
  if (const toml::node* d = entry.get("dispersion"))
    c.dispersion = read_dispersion(*d, "[case.dispersion]", c.emission.has_value());
  if (const toml::node* l = entry.get("limits")) c.limits = limits_of(*l, "[case.limits]");
  // The test of fault_ matters: a faulty table also leaves its optional empty, and the entry would
  // be reported as having neither. Unlike at the top level, this holds for both values of
  // KeysNeeded.
  if (!fault_ && !c.emission && !c.dispersion)
    note(c.line, which() + " has neither [case.emission] nor [case.dispersion]");
  return c;
}

std::optional<SubstanceLimits> CaseTables::limits_of(const toml::node& node, std::string_view title) {
  // The wrappers give the limits the same line offset and the same choice of earliest fault as the
  // other tables.
  return read_limits(
      node, title, [this](const toml::source_region& r) { return line_of(r); },
      [this](long line, std::string text) { note(line, std::move(text)); });
}

void CaseTables::note(long line, std::string text) {
  if (!fault_ || line < fault_->line) fault_ = FileFault{line, std::nullopt, std::move(text)};
}

// One calculation's table. `rates_known`: the emission rates come from
// this case's emission results and may be left out.
template <class Inputs, std::size_t N>
std::optional<CaseInputs<Inputs, N>> CaseTables::read_inputs(const toml::node& node, std::string_view title,
                                                             const std::array<FieldRow<Inputs>, N>& rows,
                                                             const KeyIndex<N>& index, bool rates_known,
                                                             EmissionOptions* options) {
  // Also the line reported for a missing key, which has no line of its own.
  const long header = line_of(node.source());
  const toml::table* table = node.as_table();
  if (table == nullptr) {
    note(header, std::string(title.substr(1, title.size() - 2)) + ": a table is expected, not " +
                     std::string(toml_type_name(node.type())));
    return std::nullopt;
  }
  // The fields' keys, then the optional keys the table may have.
  const auto keys = [&] {
    // Collected only when an unknown key needs a suggestion.
    std::vector<std::string_view> all;
    for (std::size_t k = 0; k < N; ++k) all.push_back(rows[k].key);
    if (options != nullptr)
      for (const EmissionOptionKey& row : kEmissionOptionKeys) all.push_back(row.key);
    return all;
  };

  CaseInputs<Inputs, N> in;
  in.line = header;
  bool bad = false;
  for (auto&& [key, value] : *table) {
    const long line = line_of(key.source());
    const std::size_t k = index.find(key.str());
    // The optional keys are looked up only where the field table has no such key and the caller
    // passed options; for dispersion they are unknown keys.
    const EmissionOptionKey* option = options != nullptr && k == N ? emission_option_key(key.str()) : nullptr;
    if (option != nullptr) {
      // Option values go straight to the caller's EmissionOptions and have no place in `given`, so
      // leaving one out is never a missing key.
      const std::optional<double> number = file_double(value);
      const Result<double> v = number
                                   ? emission_option_value(*option, *number)
                                   : Result<double>(Failure{std::string(option->key) + ": a number is expected, not " +
                                                            std::string(toml_type_name(value.type()))});
      if (v)
        option->set(*options, *v);
      else
        note(line, v.error());
      bad = bad || !v;
      continue;
    }
    if (k == N) {
      note(line, unknown_key_message(key.str(), title, keys()));
      bad = true;
      continue;
    }
    const std::optional<FileNumber> number = file_number(value);
    if (!number) {
      note(line, std::string(rows[k].key) + ": a number is expected, not " + std::string(toml_type_name(value.type())));
      bad = true;
      continue;
    }
    const Result<float> v = field_value(rows[k], *number);
    if (!v) {
      note(line, v.error());
      bad = true;
      continue;
    }
    // The value and its mark are set together, only after the conversion succeeded.
    rows[k].set(in.values, *v);
    in.given[k] = true;
  }
  // Must come before the search for missing keys. A key with a bad value is not marked as given,
  // so it would be reported as lacking at the header's line, and that earlier line would displace
  // the real fault.
  if (bad) return std::nullopt;
  if (needed_ == KeysNeeded::Every) {
    // Reports the first missing key in the order of the field table and stops there.
    for (std::size_t k = 0; k < N; ++k) {
      if (in.given[k]) continue;
      // Resolved at compile time because is_emission_rate takes a dispersion row; the emission
      // version has no such exception.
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

std::optional<EmissionCase> CaseTables::read_emission(const toml::node& node, std::string_view title,
                                                      EmissionOptions& options) {
  // The `false` has no effect here, as rates_known is consulted for dispersion alone.
  return read_inputs<EmissionInputs>(node, title, kEmissionFields, kEmissionKeys, false, &options);
}

std::optional<DispersionCase> CaseTables::read_dispersion(const toml::node& node, std::string_view title,
                                                          bool rates_known) {
  return read_inputs<DispersionInputs>(node, title, kDispersionFields, kDispersionKeys, rates_known);
}

}  // namespace km
