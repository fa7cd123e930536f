/*
 * Reads a site file into checked calculation inputs, and writes a commented template of such a
 * file. parse_site_text checks the top-level keys, calculates the emission cases, and then reads
 * the sites, because sources look up their rates by case name. One SiteReader serves the whole
 * file and keeps the earliest fault by line; reading goes on within a stage after a fault, but the
 * next stage is not started. The rows of site::kSiteKeys give the reader its known keys and ranges
 * and the template its lines, so both follow the same table.
 */
#include "cases/site_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "cases/field_value.h"
#include "cases/file_message.h"
#include "cases/nearest_key.h"
#include "cases/plain_name.h"
#include "cases/toml_text.h"
#include "core/emission/emission_calc.h"
#include "core/emission/emission_fields.h"
#include "core/site/site_field.h"
#include "core/site/site_fields.h"

namespace km {
namespace {

using site::KeyKind;
using site::SiteKey;

// Shared by both layouts: the top level also allows "case", and a [[case]] entry also allows
// "name".
constexpr std::string_view kSiteTables[] = {"site", "grid", "substance", "group", "source", "point"};
// Read by position in read_site_table: the first is Mrr2017, the second Ond86.
constexpr std::string_view kMethodNames[] = {"МРР-2017", "ОНД-86"};
// What a substance's `from` may say; a name added here needs its own line in emission_result.
constexpr std::string_view kEmissionResults[] = {"Mno2", "Mso2", "M3", "Mco", "Mv2o5"};

std::string number_text(double v) {
  char buf[32];
  // Ten digits keep a count such as 2250000 in full, where plain %g would print 2.25e+06; trailing
  // zeros are dropped, so 360 stays "360".
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// Any name not tested here gives Mv2o5, so `key` must be one of kEmissionResults. read_substance
// checks that, and read_site stops before the sources when the check fails.
float emission_result(const EmissionResults& r, std::string_view key) {
  if (key == "Mno2") return r.Mno2;
  if (key == "Mso2") return r.Mso2;
  if (key == "M3") return r.M3;
  if (key == "Mco") return r.Mco;
  return r.Mv2o5;
}

// An emission case a source may take its rates from.
struct EmissionEntry {
  long line = 0;
  // Empty when the calculation refused the inputs. The entry is kept even so, and becomes a fault
  // only when a source names it.
  std::optional<EmissionResults> results;
  std::string refusal;  // "KEY: reason" when it has no result
};

// Holds what has to last over the whole file: the emission cases by name and the earliest fault.
// Call read_emission_entry for the emission entries first, then read_site for each site. A fault
// is never cleared, so a reader serves one file. prefix_ and codes_ belong to the site being read
// and are set anew by read_site.
class SiteReader {
 public:
  explicit SiteReader(std::string_view file) : file_(file) {}

  const std::optional<FileFault>& fault() const { return fault_; }

  void note(long line, std::string text) {
    if (!fault_ || line < fault_->line) fault_ = FileFault{line, std::nullopt, std::move(text)};
  }

  static long line_of(const toml::node& n) { return static_cast<long>(n.source().begin.line); }
  static long line_of(const toml::key& k) { return static_cast<long>(k.source().begin.line); }

  // The emission cases of [[case]] entries: keys `name` and [case.emission].
  void read_emission_entry(const toml::table& entry, int number) {
    // `number` counts the [[case]] entries from 1, sites included.
    const std::string which = "case " + std::to_string(number);
    static constexpr std::string_view kKnown[] = {"name", "emission"};
    std::string name;
    for (auto&& [key, value] : entry) {
      if (key.str() == "name") {
        if (const auto* t = value.as_string())
          name = t->get();
        else
          note(line_of(key), which + ": name: a string is expected, not " + std::string(toml_type_name(value.type())));
      } else if (key.str() != "emission") {
        note(line_of(key), unknown_key_message(key.str(), "[[case]] of a site file", kKnown));
      }
    }
    const toml::node* e = entry.get("emission");
    if (e == nullptr) {
      note(line_of(entry), which + ": a site file's [[case]] holds [case.site] or [case.emission]");
      return;
    }
    // Sources find an emission case by its name alone, so one without a name could not be used.
    if (name.empty()) {
      note(line_of(entry), which + ": an emission case of a site file needs a name for from_case");
      return;
    }
    const toml::table* table = e->as_table();
    if (table == nullptr) {
      note(line_of(*e), "case.emission: a table is expected, not " + std::string(toml_type_name(e->type())));
      return;
    }
    EmissionInputs in{};
    // Records which keys were present, since a value left at its initial zero would not tell a
    // missing key from a given one.
    std::array<bool, kEmissionFields.size()> given{};
    std::array<std::string_view, kEmissionFields.size()> keys;
    for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = kEmissionFields[k].key;
    for (auto&& [key, value] : *table) {
      const std::size_t k = field_index(kEmissionFields, key.str());
      // field_index gives the table's size for a key it does not find.
      if (k == kEmissionFields.size()) {
        note(line_of(key), unknown_key_message(key.str(), "[case.emission]", keys));
        return;
      }
      const std::optional<FileNumber> number = file_number(value);
      if (!number) {
        note(line_of(key),
             std::string(key.str()) + ": a number is expected, not " + std::string(toml_type_name(value.type())));
        return;
      }
      // The same conversion as in a case file, so a 0 in a decimal field becomes 1.0e-10 and codes
      // are checked.
      const Result<float> v = field_value(kEmissionFields[k], *number);
      if (!v) {
        note(line_of(key), v.error());
        return;
      }
      kEmissionFields[k].set(in, *v);
      given[k] = true;
    }
    // All fields are needed. The first one missing in table order is reported, with its meaning
    // and unit so that the user knows what to write.
    for (std::size_t k = 0; k < given.size(); ++k)
      if (!given[k]) {
        std::string what(kEmissionFields[k].meaning);
        if (!kEmissionFields[k].unit.empty()) what += ", " + std::string(kEmissionFields[k].unit);
        note(line_of(*e), "[case.emission] lacks the key '" + std::string(kEmissionFields[k].key) + "' (" + what + ")");
        return;
      }
    EmissionEntry entry_out;
    entry_out.line = line_of(entry);
    // Calculated once here, however many sources take rates from it. A refusal is stored as text
    // and is not yet a fault of the file.
    EmissionOutcome outcome = calculate_emission(in);
    if (outcome.results)
      entry_out.results = *outcome.results;
    else
      entry_out.refusal = std::string(outcome.problem.key) + ": " + outcome.problem.reason;
    // emplace changes nothing when the name is taken, so the first case of that name stays and the
    // second is the fault.
    if (!emissions_.emplace(name, std::move(entry_out)).second)
      note(line_of(entry), which + ": the name '" + printable_text(name) + "' is already an emission case's");
  }

  // One site from `holder` (the file's top level or a [[case]] entry);
  // `prefix` is "" or "case.".
  std::optional<site::SiteInputs> read_site(const toml::table& holder, std::string_view prefix, long header) {
    // The order of reading matters: groups and sources look up substance codes in `in`, so the
    // substances come first. `header` is the line blamed when a whole table is missing, as there
    // is no line of its own to point to.
    site::SiteInputs in;
    prefix_ = std::string(prefix);
    // Codes must differ within one site; another site of the file may use them again.
    codes_.clear();
    const toml::table* s = table_of(holder, "site", header);
    const toml::table* g = table_of(holder, "grid", header);
    // table_of notes a fault whenever it returns null, so past this point both pointers can be
    // followed.
    if (fault_) return std::nullopt;
    read_site_table(*s, in);
    read_grid(*g, in);
    for_each_entry(holder, "substance", header, true, [&](const toml::table& t, const std::string& which) {
      in.substances.push_back(read_substance(t, which));
    });
    // With a faulty substance list, codes named correctly in groups and sources would look
    // unknown, so reading stops here.
    if (fault_) return std::nullopt;
    for_each_entry(holder, "group", header, false, [&](const toml::table& t, const std::string& which) {
      in.groups.push_back(read_group(t, which, in));
    });
    for_each_entry(holder, "source", header, true, [&](const toml::table& t, const std::string& which) {
      in.sources.push_back(read_source(t, which, in));
    });
    for_each_entry(holder, "point", header, false, [&](const toml::table& t, const std::string& which) {
      site::Point p;
      read_keys(t, "point", which, [&](const SiteKey& row, const toml::node& v, long line) {
        if (row.key == "name") text(row, v, line, p.name);
        if (row.key == "x") number(row, v, line, p.x);
        if (row.key == "y") number(row, v, line, p.y);
      });
      in.points.push_back(p);
    });
    // A partly filled site is never returned: nullopt comes only with a fault set, and the callers
    // rely on that.
    if (fault_) return std::nullopt;
    return in;
  }

 private:
  std::string title(std::string_view table, bool listed) const {
    // With the prefix "case.", "grid" gives [case.grid] and a listed "source" gives
    // [[case.source]], as the user would write them.
    return listed ? "[[" + prefix_ + std::string(table) + "]]" : "[" + prefix_ + std::string(table) + "]";
  }

  // Finds a table that must be there. Null means that the fault has been noted already, so the
  // caller only has to stop.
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
    // The visit below follows as_table() of each element without a test and depends on this check.
    if (list == nullptr || !list->is_array_of_tables()) {
      note(line_of(*n), prefix_ + std::string(name) + ": " + title(name, true) + " entries are expected, not " +
                            std::string(toml_type_name(n->type())));
      return;
    }
    // Entries are numbered from 1 in messages: the second source is "[[source]] 2".
    for (std::size_t k = 0; k < list->size(); ++k)
      visit(*(*list)[k].as_table(), title(name, true) + " " + std::to_string(k + 1));
  }

  // Each key of a table through its row; unknown keys and missing needed
  // keys are faults. `which` begins the messages of this table.
  template <class Visit>
  void read_keys(const toml::table& t, std::string_view table, const std::string& which, const Visit& visit) {
    std::vector<std::string_view> known;
    for (const SiteKey& row : site::kSiteKeys)
      if (row.table == table) known.push_back(row.key);
    bool strange = false;
    // toml++ keeps a table's keys sorted, so visits do not follow the order of the file. A visitor
    // must not count on one key being read before another; checks across keys belong after
    // read_keys.
    for (auto&& [key, value] : t) {
      const SiteKey* row = nullptr;
      for (const SiteKey& r : site::kSiteKeys)
        if (r.table == table && r.key == key.str()) row = &r;
      if (row == nullptr) {
        note(line_of(key), unknown_key_message(key.str(), which, known));
        strange = true;
        // Goes on to the other keys, as one of them may hold a fault at an earlier line.
        continue;
      }
      visit(*row, value, line_of(key));
    }
    // A mistyped key is the fault, not the key it stands for.
    if (strange) return;
    for (const SiteKey& row : site::kSiteKeys)
      if (row.table == table && row.needed && !t.contains(row.key)) {
        std::string what(row.meaning);
        if (!row.unit.empty()) what += ", " + std::string(row.unit);
        // Noted at the table's own line, which comes before its keys, so in a table under a header
        // a missing key wins over a bad value further down.
        note(line_of(t), which + " lacks the key '" + std::string(row.key) + "' (" + what + ")");
      }
  }

  std::string range_text(const SiteKey& row) const {
    // A row with an open low end of 0, no finite high end and the unit m reads "above 0 m"; with a
    // closed low end of 0 and a high end of 360 it reads "at least 0 and at most 360" and the
    // unit.
    std::string r = row.low_open ? "above " + number_text(row.low) : "at least " + number_text(row.low);
    if (std::isfinite(row.high)) r += " and at most " + number_text(row.high);
    if (!row.unit.empty()) r += " " + std::string(row.unit);
    return r;
  }

  // `what` names the value in messages, because several values may share one row, such as the
  // elements of a list. On a refusal `out` keeps what it held.
  bool number_in(const SiteKey& row, const toml::node& v, long line, double& out, std::string_view what) {
    const std::optional<double> number = file_double(v);
    if (!number) {
      note(line, std::string(what) + ": a number is expected, not " + std::string(toml_type_name(v.type())));
      return false;
    }
    const double x = *number;
    // The test for finite numbers is needed beside the range: a row may have an infinite high end,
    // which infinity itself would pass. low_open decides whether the low end counts as allowed.
    if (!std::isfinite(x) || (row.low_open ? !(x > row.low) : !(x >= row.low)) || !(x <= row.high)) {
      note(line, std::string(what) + ": " + number_text(x) + " is not " + range_text(row));
      return false;
    }
    out = x;
    return true;
  }
  bool number(const SiteKey& row, const toml::node& v, long line, double& out) {
    return number_in(row, v, line, out, row.key);
  }

  void text(const SiteKey& row, const toml::node& v, long line, std::string& out) {
    // Any string passes, an empty one too; a rule about the content is up to the caller.
    if (const auto* t = v.as_string())
      out = t->get();
    else
      note(line, std::string(row.key) + ": a string is expected, not " + std::string(toml_type_name(v.type())));
  }

  void read_site_table(const toml::table& t, site::SiteInputs& in) {
    read_keys(t, "site", title("site", false), [&](const SiteKey& row, const toml::node& v, long line) {
      const std::string_view k = row.key;
      if (k == "name") text(row, v, line, in.name);
      if (k == "A") number(row, v, line, in.A);
      if (k == "eta") number(row, v, line, in.eta);
      if (k == "Tv") number(row, v, line, in.Tv);
      if (k == "u_max") number(row, v, line, in.u_max);
      if (k == "crs") text(row, v, line, in.crs);
      if (k == "method") {
        std::string m;
        text(row, v, line, m);
        // A value that is no string leaves `m` empty and was noted by text(); the last branch
        // tests for a string so that such a value gets no second message.
        if (m == kMethodNames[0])
          in.method = site::Method::Mrr2017;
        else if (m == kMethodNames[1])
          in.method = site::Method::Ond86;
        else if (v.is_string())
          note(line, "method: '" + printable_text(m) + "' is not a method (\"МРР-2017\" or \"ОНД-86\")");
      }
      if (k == "wind") read_wind(v, line, in);
      if (k == "levels") {
        const toml::array* a = v.as_array();
        if (a == nullptr || a->empty()) {
          note(line, "levels: a list of numbers is expected");
          return;
        }
        // The row's range holds for each element. The return on a bad one leaves only this visit,
        // and the short list is not used because the fault stops the site.
        for (const toml::node& e : *a) {
          double x = 0;
          if (!number_in(row, e, line, x, "levels")) return;
          in.levels.push_back(x);
        }
        // Lets the file list the levels in any order: 1, 0.5, 0.8 is stored as 0.5, 0.8, 1.
        std::sort(in.levels.begin(), in.levels.end());
      }
      if (k == "origin") {
        const auto pair = read_pair(row, v, line, "origin");
        if (pair) in.origin = *pair;
      }
      if (k == "boundary") {
        const toml::array* a = v.as_array();
        // Fewer than three points enclose no area.
        if (a == nullptr || a->size() < 3) {
          note(line, "boundary: a list of at least three [x, y] points is expected");
          return;
        }
        for (const toml::node& e : *a) {
          const auto pair = read_pair(row, e, line, "boundary");
          if (!pair) return;
          in.boundary.push_back(*pair);
        }
      }
    });
  }

  // Checks both numbers against the one row, so x and y share a range. Nullopt means that the
  // fault has been noted.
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

  void read_wind(const toml::node& v, long line, site::SiteInputs& in) {
    const toml::table* t = v.as_table();
    if (t == nullptr) {
      note(line, "wind: a table { from = DEG, speed = M_S } is expected, not " + std::string(toml_type_name(v.type())));
      return;
    }
    // `wind` is one key of [site] that holds two numbers, each with its own range, so the rows for
    // them are written out here.
    static constexpr SiteKey kFrom{"wind", "from", "°", "", KeyKind::Number, 0, 360};
    static constexpr SiteKey kSpeed{"wind", "speed", "m/s", "", KeyKind::Number, 0, 100, true};
    static constexpr std::string_view kKnown[] = {"from", "speed"};
    site::Wind w;
    for (auto&& [key, value] : *t) {
      if (key.str() == "from")
        number_in(kFrom, value, line_of(key), w.from, "wind.from");
      else if (key.str() == "speed")
        number_in(kSpeed, value, line_of(key), w.speed, "wind.speed");
      else
        note(line_of(key), unknown_key_message(key.str(), "wind", kKnown));
    }
    // Noted at the line of `wind` itself; an empty table ends up here as well.
    if (!t->contains("from") || !t->contains("speed")) note(line, "wind: both 'from' and 'speed' are needed");
    // Having a value is what marks the wind as fixed; without the key it stays empty.
    in.wind = w;
  }

  void read_grid(const toml::table& t, site::SiteInputs& in) {
    read_keys(t, "grid", title("grid", false), [&](const SiteKey& row, const toml::node& v, long line) {
      const std::string_view k = row.key;
      if (k == "x0") number(row, v, line, in.grid.x0);
      if (k == "y0") number(row, v, line, in.grid.y0);
      if (k == "width") number(row, v, line, in.grid.width);
      if (k == "height") number(row, v, line, in.grid.height);
      if (k == "step") number(row, v, line, in.grid.step);
    });
    // The count of nodes needs a positive step and sizes that were read correctly, so it is
    // skipped after any fault.
    if (fault_ || in.grid.step <= 0) return;
    // Multiplied as doubles, so that a huge grid gives a large number to compare and not an
    // integer overflow.
    const double nodes = static_cast<double>(site::grid_nodes_along(in.grid.width, in.grid.step)) *
                         static_cast<double>(site::grid_nodes_along(in.grid.height, in.grid.step));
    if (nodes > static_cast<double>(site::kMostGridNodes)) {
      const toml::node* step = t.get("step");
      note(line_of(*step), "step: the grid has " + number_text(nodes) + " nodes, more than " +
                               std::to_string(site::kMostGridNodes) + "; take a larger step or a smaller grid");
    }
  }

  // A substance's or group's code: not empty, and not another's.
  void check_code(const toml::table& t, const std::string& which, const std::string& code) {
    // A missing code is left to read_keys, which reports needed keys; this catches one that is
    // written but empty.
    if (t.contains("code") && code.empty()) note(line_of(*t.get("code")), which + ": code: the code is empty");
    // Substances and groups share the one set, so a group cannot take a substance's code. The
    // outputs name their columns and JSON keys by these codes.
    if (!code.empty() && !codes_.insert(code).second)
      note(line_of(*t.get("code")),
           which + ": code: '" + printable_text(code) + "' is already another substance's or group's");
  }

  site::Substance read_substance(const toml::table& t, const std::string& which) {
    site::Substance s;
    read_keys(t, "substance", which, [&](const SiteKey& row, const toml::node& v, long line) {
      const std::string_view k = row.key;
      if (k == "code") text(row, v, line, s.code);
      if (k == "name") text(row, v, line, s.name);
      if (k == "pdk") number(row, v, line, s.pdk);
      if (k == "F") number(row, v, line, s.F);
      if (k == "background") number(row, v, line, s.background);
      if (k == "from") {
        text(row, v, line, s.from);
        // The string test keeps a value of the wrong type, already noted by text(), from being
        // reported again as an unknown name.
        if (v.is_string() &&
            std::find(std::begin(kEmissionResults), std::end(kEmissionResults), s.from) == std::end(kEmissionResults))
          note(line, "from: '" + printable_text(s.from) + "' is not an emission result (Mno2, Mso2, M3, Mco or Mv2o5)");
      }
    });
    // Done after read_keys, when the code has been read whatever the order of the keys.
    check_code(t, which, s.code);
    return s;
  }

  site::Group read_group(const toml::table& t, const std::string& which, const site::SiteInputs& in) {
    site::Group g;
    read_keys(t, "group", which, [&](const SiteKey& row, const toml::node& v, long line) {
      if (row.key == "code") text(row, v, line, g.code);
      if (row.key == "substances") {
        const toml::array* a = v.as_array();
        if (a == nullptr || a->empty()) {
          note(line, "substances: a list of substance codes is expected");
          return;
        }
        for (const toml::node& e : *a) {
          const auto* code = e.as_string();
          if (code == nullptr) {
            note(line,
                 "substances: a substance code (a string) is expected, not " + std::string(toml_type_name(e.type())));
            return;
          }
          // Looks among the site's substances, which are complete by now; a group cannot name
          // another group.
          if (!known_substance(in, code->get())) {
            note(line, "substances: '" + printable_text(code->get()) + "' is not the code of a [[" + prefix_ +
                           "substance]] (nearest: '" + std::string(nearest_key(code->get(), substance_codes(in))) +
                           "')");
            return;
          }
          // Compares with the codes taken so far, so the second mention is the one refused.
          if (std::find(g.substances.begin(), g.substances.end(), code->get()) != g.substances.end()) {
            note(line, "substances: '" + printable_text(code->get()) + "' is named twice");
            return;
          }
          g.substances.push_back(code->get());
        }
      }
    });
    check_code(t, which, g.code);
    return g;
  }

  static bool known_substance(const site::SiteInputs& in, std::string_view code) {
    return std::any_of(in.substances.begin(), in.substances.end(),
                       [&](const site::Substance& s) { return s.code == code; });
  }
  // The views point into the strings of in.substances, so they last only while that list is
  // unchanged.
  static std::vector<std::string_view> substance_codes(const site::SiteInputs& in) {
    std::vector<std::string_view> codes;
    for (const site::Substance& s : in.substances) codes.push_back(s.code);
    return codes;
  }

  site::Source read_source(const toml::table& t, const std::string& which, const site::SiteInputs& in) {
    site::Source s;
    // Starts at the [[source]] entry and moves to the key that gives the rates, so that later
    // messages about the rates point there.
    long rates_line = line_of(t);
    read_keys(t, "source", which, [&](const SiteKey& row, const toml::node& v, long line) {
      const std::string_view k = row.key;
      if (k == "name") text(row, v, line, s.name);
      if (k == "x") number(row, v, line, s.x);
      if (k == "y") number(row, v, line, s.y);
      if (k == "H") number(row, v, line, s.H);
      if (k == "D") number(row, v, line, s.D);
      if (k == "w0") number(row, v, line, s.w0);
      if (k == "Tg") number(row, v, line, s.Tg);
      if (k == "from_case") {
        text(row, v, line, s.from_case);
        rates_line = line;
      }
      if (k == "emissions") {
        rates_line = line;
        const toml::table* rates = v.as_table();
        if (rates == nullptr) {
          note(line,
               "emissions: a table { \"CODE\" = G_S, ... } is expected, not " + std::string(toml_type_name(v.type())));
          return;
        }
        for (auto&& [code, rate] : *rates) {
          if (!known_substance(in, code.str())) {
            note(line_of(code), "emissions: '" + printable_text(code.str()) + "' is not the code of a [[" + prefix_ +
                                    "substance]] (nearest: '" +
                                    std::string(nearest_key(code.str(), substance_codes(in))) + "')");
            // The other rates are still read, as an unknown code at an earlier line should be the
            // one reported.
            continue;
          }
          // The key is the substance code and the value its rate. The range of the `emissions` row
          // holds for each rate, and messages name it as "emissions.0301".
          site::Emission e{std::string(code.str()), 0};
          if (number_in(row, rate, line_of(code), e.rate, "emissions." + std::string(code.str())))
            s.emissions.push_back(e);
        }
      }
    });
    // After a fault the list of rates may be incomplete, and the checks below would then give
    // misleading messages.
    if (fault_) return s;
    if (t.contains("emissions") && t.contains("from_case")) {
      note(rates_line, which + ": give either emissions or from_case, not both");
    } else if (t.contains("from_case")) {
      // Fills s.emissions from the named case, so the check for an emitting source below covers
      // both ways of giving rates.
      take_rates(s, in, which, rates_line);
    } else if (!t.contains("emissions")) {
      note(line_of(t), which + " has neither emissions nor from_case (the emission rates, g/s)");
    }
    // The fault is tested again because take_rates may have noted one. Rates of 0 are accepted as
    // long as one is above 0.
    if (!fault_ &&
        std::none_of(s.emissions.begin(), s.emissions.end(), [](const site::Emission& e) { return e.rate > 0; }))
      note(rates_line, which + ": the source emits nothing (no rate above 0)");
    return s;
  }

  void take_rates(site::Source& s, const site::SiteInputs& in, const std::string& which, long line) {
    // Works because parse_site_text has read the emission cases of the whole file before any site;
    // a case may stand after the site that uses it.
    const auto found = emissions_.find(s.from_case);
    if (found == emissions_.end()) {
      std::vector<std::string_view> names;
      // The map is sorted, so among equally near names the first in that order is suggested.
      for (const auto& [name, entry] : emissions_) names.push_back(name);
      std::string msg = which + ": from_case: no emission case named '" + printable_text(s.from_case) + "' in the file";
      if (!names.empty()) msg += " (nearest: '" + std::string(nearest_key(s.from_case, names)) + "')";
      note(line, msg);
      return;
    }
    // Here the refusal kept by read_emission_entry reaches the user, at the line of the source
    // that needs the result.
    if (!found->second.results) {
      note(line, which + ": from_case: the emission case '" + printable_text(s.from_case) +
                     "' has no result: " + found->second.refusal);
      return;
    }
    bool any = false;
    for (const site::Substance& sub : in.substances) {
      // A substance without `from` is passed over, so this source emits none of it.
      if (sub.from.empty()) continue;
      // Set before the rate is looked at, to tell two cases apart: no substance names a result,
      // which is the fault below, and results that are all 0, which read_source reports as a
      // source that emits nothing.
      any = true;
      const double rate = emission_result(*found->second.results, sub.from);
      // A result of 0 gives no entry: with M3 = 0 the source simply has no rate for that
      // substance.
      if (std::isfinite(rate) && rate > 0) s.emissions.push_back(site::Emission{sub.code, rate});
    }
    if (!any)
      note(line, which + ": from_case: no [[" + prefix_ + "substance]] says by 'from' which emission result it is");
  }

  std::string_view file_;
  std::string prefix_;
  // The codes of substances and groups seen so far in the site being read.
  std::set<std::string> codes_;
  // Filled before the first site is read and only looked up after that.
  std::map<std::string, EmissionEntry, std::less<>> emissions_;
  std::optional<FileFault> fault_;
};

}  // namespace

// Looks at the lines without parsing them, so it also answers for a text that is not valid TOML.
// Spaces and tabs before the header are skipped, and what follows it on the line does not matter.
bool holds_site(std::string_view text) {
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    // The last line may end without a line break.
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    while (!row.empty() && (row.front() == ' ' || row.front() == '\t')) row.remove_prefix(1);
    if (row.starts_with("[site]") || row.starts_with("[case.site]")) return true;
    start = end + 1;
  }
  return false;
}

Result<SiteSet> parse_site_text(std::string_view text, std::string_view file_name) {
  Result<toml::table> parsed = parse_toml_text(text, file_name);
  if (!parsed) return Failure{parsed.error()};
  const toml::table& root = *parsed;
  SiteReader reader(file_name);
  // Gives the reader's fault as a finished message with the file name, or nothing. It is called
  // after each stage, before anything that depends on that stage is used.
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
      // The note just above set the fault, so there is a value to follow.
      return *failed();
    }
  }
  // A [site] at the top level makes this a file of one site; its [[case]] entries can then only be
  // emission cases.
  const bool single = root.contains("site");
  std::vector<std::string_view> top_known(std::begin(kSiteTables), std::end(kSiteTables));
  top_known.push_back("case");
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
      // Beside a top-level [site], an entry that holds a site comes here too and is refused for
      // its unknown key.
      if (single || !e.contains("site")) reader.read_emission_entry(e, static_cast<int>(k + 1));
    }
  if (auto f = failed()) return *f;

  if (single) {
    std::optional<site::SiteInputs> in = reader.read_site(root, "", 1);
    if (auto f = failed()) return *f;
    set.sites.push_back(SiteCase{"", 1, std::move(*in)});
    return set;
  }
  set.listed = true;
  // From each site's name to the number of its entry, for the message about a repeated name.
  std::map<std::string, std::size_t> names;
  for (std::size_t k = 0; entries && k < entries->size(); ++k) {
    const toml::table& e = *(*entries)[k].as_table();
    if (!e.contains("site")) continue;
    const long line = SiteReader::line_of(e);
    const std::string which = "case " + std::to_string(k + 1);
    SiteCase sc;
    sc.line = static_cast<int>(line);
    // The entry's number stands in for a missing name. Emission entries count too, so an unnamed
    // site in third place is "3", and a site named "3" before it would clash.
    sc.name = std::to_string(k + 1);
    std::vector<std::string_view> known(std::begin(kSiteTables), std::end(kSiteTables));
    known.push_back("name");
    for (auto&& [key, value] : e) {
      if (key.str() == "name") {
        if (const auto* t = value.as_string())
          sc.name = t->get();
        else
          reader.note(SiteReader::line_of(key),
                      which + ": name: a string is expected, not " + std::string(toml_type_name(value.type())));
        // The name has to serve as a directory name. For a value of the wrong type the number is
        // still in place, and that passes.
        if (!plain_file_name(sc.name))
          reader.note(SiteReader::line_of(key),
                      which + ": the name '" + printable_text(sc.name) + "' is not a plain file name");
      } else if (std::find(known.begin(), known.end(), key.str()) == known.end()) {
        reader.note(SiteReader::line_of(key), "unknown key '" + printable_text(key.str()) +
                                                  "' in [[case]] (nearest known key: '" +
                                                  std::string(nearest_key(key.str(), known)) + "')");
      }
    }
    // A fault noted in the loop above makes read_site return early, so one check after it covers
    // both.
    std::optional<site::SiteInputs> in = reader.read_site(e, "case.", line);
    if (auto f = failed()) return *f;
    // When the name is taken, `at` points to the earlier entry, whose number goes into the
    // message.
    const auto [at, fresh] = names.emplace(sc.name, k + 1);
    if (!fresh)
      return Failure{
          file_message(file_name, line,
                       which + ": the name '" + sc.name + "' is already that of case " + std::to_string(at->second))};
    // read_site returns nullopt only with a fault set, and that case has returned above, so there
    // is a value here.
    sc.inputs = std::move(*in);
    set.sites.push_back(std::move(sc));
  }
  // Reached when the file is empty or holds nothing but emission cases.
  if (set.sites.empty()) return Failure{file_message(file_name, 1, "no [site] or [case.site] table")};
  return set;
}

Result<SiteSet> read_site_file(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code ec;
  // Tested first because on some systems a directory opens as a stream and fails only when read.
  // The form with `ec` reports errors without throwing.
  if (std::filesystem::is_directory(path, ec)) return Failure{name + ": cannot read: it is a directory"};
  // Binary mode leaves the bytes as they are, without translating line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failure{name + ": cannot read: " + std::strerror(errno)};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Tells a read that broke off from one that reached the end, so a partly read file is not
  // parsed.
  if (in.bad()) return Failure{name + ": cannot read: " + std::strerror(errno)};
  return parse_site_text(text, name);
}

// Writes one line for each row of site::kSiteKeys with its example value, so a key added to that
// table shows up here without further code.
std::string site_template() {
  std::string out =
      "# Площадка: несколько источников, несколько веществ, приземное поле на сетке\n"
      "# и в контрольных точках при наихудшем ветре (karmitas run FILE --out DIR).\n"
      "# x на восток, y на север, м; направление ветра - откуда дует, градусы от севера.\n"
      "# Ключи без пометки \"необязательно\" нужны.\n";
  std::string_view table;
  for (const SiteKey& row : site::kSiteKeys) {
    // A header is written whenever the table changes, so the rows of one table must stand together
    // in kSiteKeys; a table split in two would get its header twice.
    if (row.table != table) {
      table = row.table;
      const bool listed = table == "substance" || table == "group" || table == "source" || table == "point";
      out += listed ? "\n[[" + std::string(table) + "]]\n" : "\n[" + std::string(table) + "]\n";
    }
    std::string comment(row.meaning);
    if (!row.unit.empty()) comment += ", " + std::string(row.unit);
    // Rows of kind Rates get no "optional" mark: a source has to give its rates in one way or the
    // other, even if no single key is needed.
    if (!row.needed && row.kind != KeyKind::Rates) comment += " (необязательно)";
    std::string line = std::string(row.key) + " = " + std::string(row.example);
    // These keys are shown but commented out. An active from_case beside emissions, for one, would
    // be refused by read_source.
    const bool optional_map_key = row.key == "wind" || row.key == "crs" || row.key == "origin" ||
                                  row.key == "boundary" || row.key == "from" || row.key == "from_case" ||
                                  row.key == "levels";
    if (optional_map_key) line = "# " + line;
    out += line + "  # " + comment + "\n";
    // The group and the rates name a second substance.
    if (row.table == "substance" && row.key == "from")
      out += "\n[[substance]]\ncode = \"0330\"\nname = \"Серы диоксид\"\npdk = 0.5\nF = 1\n";
  }
  return out;
}

}  // namespace km
