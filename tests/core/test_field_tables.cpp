// The field tables: every input of each calculation once, in form order,
// with pages that follow each other, a value that reaches its own member of
// the inputs, and report lines that number the report's inputs.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/dispersion/dispersion_fields.h"
#include "core/emission/emission_fields.h"
#include "core/fields/field_limits.h"

namespace km {
namespace {

template <class Table>
std::vector<std::string> keys_of(const Table& table) {
  // Keys are copied in table order, so comparing the list with a literal one catches a missing,
  // repeated or moved row in a single check.
  std::vector<std::string> keys;
  for (const auto& row : table) keys.emplace_back(row.key);
  return keys;
}

// Rows in screen order: pages never go back, numbers rise within a page.
template <class Table>
void expect_form_order(const Table& table) {
  for (std::size_t k = 1; k < table.size(); ++k) {
    EXPECT_GE(table[k].page, table[k - 1].page) << table[k].key;
    if (table[k].page == table[k - 1].page) {
      // Strictly greater, so a repeated number on one page fails too. Numbers are not compared
      // across a page change.
      EXPECT_GT(table[k].number, table[k - 1].number) << table[k].key;
    }
  }
}

// Setting one field's value changes that field only, and reads back exactly.
template <class Inputs, class Table>
void expect_own_members(const Table& table) {
  for (const auto& row : table) {
    // Every field has to start at zero, since any other value would look like a second member
    // being written. The 7 is exact both as a float and as a 16-bit integer.
    Inputs in{};
    row.set(in, 7.0f);
    // Each row is set once and read back through all rows. Two rows bound to the same member would
    // show a 7 under the wrong key.
    for (const auto& other : table)
      EXPECT_EQ(other.get(in), &other == &row ? 7.0f : 0.0f) << row.key << " reaches " << other.key;
    // The editor kind and the member's type must agree both ways: a whole-number editor writes a
    // 16-bit member, and any other editor does not.
    EXPECT_EQ(row.editor == EditorKind::Whole, std::holds_alternative<std::int16_t Inputs::*>(row.member)) << row.key;
  }
}

// Report lines 1..N, each once.
template <class Table>
std::vector<std::string> in_report_order(const Table& table) {
  std::vector<std::pair<int, std::string>> lines;
  for (const auto& row : table)
    if (row.report_line > 0) lines.emplace_back(row.report_line, std::string(row.key));
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> keys;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k].first, static_cast<int>(k + 1)) << lines[k].second;
    keys.push_back(lines[k].second);
  }
  return keys;
}

TEST(FieldTables, EmissionInputsInFormOrder) {
  EXPECT_EQ(keys_of(kEmissionFields),
            (std::vector<std::string>{"topl", "wid_t", "tip_gor", "tip_zlul", "prom", "nk",    "metod", "Tag", "Bp",
                                      "Qpn",  "Vg",    "Np",      "Sp",       "Ap",   "ag",    "a",     "a1",  "Vtr",
                                      "dat",  "r",     "dW",      "Dn",       "Df",   "nso21", "q3",    "q4"}));
  expect_form_order(kEmissionFields);
  expect_own_members<EmissionInputs>(kEmissionFields);
  // The report numbers 19 of the 26 inputs. The codes topl, wid_t, tip_gor, tip_zlul, prom and
  // metod are left out, and so is nso21.
  EXPECT_EQ(in_report_order(kEmissionFields),
            (std::vector<std::string>{"nk", "Dn", "Df", "Tag", "Bp", "Qpn", "Vg", "Np", "Sp", "Ap", "ag", "a", "a1",
                                      "Vtr", "dat", "r", "dW", "q3", "q4"}));
  EXPECT_EQ(emission_field("dW")->number, 37);
  EXPECT_EQ(emission_field("q4")->page, 4);
  EXPECT_EQ(emission_field("Bp")->width, 5);
  // An unknown key gives a null pointer. Other tests dereference the result directly, so they
  // depend on their keys being in the table.
  EXPECT_EQ(emission_field("zz"), nullptr);
}

TEST(FieldTables, DispersionInputsInFormOrder) {
  EXPECT_EQ(keys_of(kDispersionFields), (std::vector<std::string>{"Mno2", "Mso2", "h", "d", "w0", "u", "dt", "vw0",
                                                                  "tuh", "alfa", "a", "bf", "hx", "hy", "n1"}));
  expect_form_order(kDispersionFields);
  expect_own_members<DispersionInputs>(kDispersionFields);
  // The report order is not the form order: Mso2 comes before Mno2 and vw0 before dt, while bf has
  // no report line at all.
  EXPECT_EQ(in_report_order(kDispersionFields), (std::vector<std::string>{"Mso2", "Mno2", "h", "d", "w0", "u", "vw0",
                                                                          "dt", "tuh", "alfa", "a", "hx", "hy", "n1"}));
  EXPECT_EQ(kDispersionRateCount, 2u);
  EXPECT_EQ(dispersion_field("Mso2")->number, kSulphurRateField);
  EXPECT_EQ(dispersion_field("n1")->number, 26);
}

TEST(FieldTables, WholeFieldsTakeTheWholePartWithinSixteenBits) {
  const EmissionField& nk = *emission_field("nk");
  // The fraction is dropped toward zero, values beyond 16 bits stop at the nearest end, and NaN
  // becomes 0. Converting an out-of-range float straight to an integer is undefined in C++, so the
  // setter has to handle these cases before it converts.
  const struct {
    float value;
    std::int16_t stored;
  } cases[] = {{7.9f, 7}, {-7.9f, -7}, {32767.5f, 32767}, {1e9f, 32767}, {-1e9f, -32768}, {NAN, 0}};
  for (const auto& c : cases) {
    EmissionInputs in;
    nk.set(in, c.value);
    EXPECT_EQ(in.nk, c.stored) << c.value;
  }
}

TEST(FieldTables, CodesTheFormsRefuse) {
  struct Case {
    const char* key;
    int low, high;
  };
  const Case cases[] = {{"topl", 1, 3}, {"wid_t", 1, 2}, {"tip_zlul", 1, 4}, {"prom", 1, 2}};
  std::set<std::string> coded;
  for (const auto& row : kEmissionFields)
    if (row.codes) coded.emplace(row.key);
  // tip_gor and metod are absent on purpose: any value of theirs selects a branch, so the form has
  // no code to refuse.
  EXPECT_EQ(coded, (std::set<std::string>{"topl", "wid_t", "tip_zlul", "prom"}));
  for (const Case& c : cases) {
    const CodeRange& codes = *emission_field(c.key)->codes;
    EXPECT_EQ(codes.low, c.low) << c.key;
    EXPECT_EQ(codes.high, c.high) << c.key;
    EXPECT_FALSE(codes.contains(c.low - 1)) << c.key;
    EXPECT_TRUE(codes.contains(c.high)) << c.key;
    EXPECT_FALSE(codes.contains(c.high + 1)) << c.key;
    EXPECT_FALSE(codes.text.empty()) << c.key;
    // The documents name each code the form takes, and only those.
    const auto& choices = emission_field(c.key)->choices;
    // Names are stored at index code - 1. For wid_t, whose codes end at 2, slots 0 and 1 must be
    // filled and slots 2 and 3 empty.
    for (int code = 1; code <= 4; ++code)
      EXPECT_EQ(choices[static_cast<std::size_t>(code - 1)].empty(), code > c.high) << c.key << " " << code;
  }
  for (const auto& row : kDispersionFields) EXPECT_FALSE(row.codes) << row.key;
}

TEST(FieldTables, EveryRowDescribed) {
  const auto described = [](const auto& row) {
    EXPECT_FALSE(row.meaning.empty()) << row.key;
    EXPECT_FALSE(used_lines(row.label).empty()) << row.key;
    EXPECT_FALSE(used_lines(row.help).empty()) << row.key;
    EXPECT_GT(row.width, 0) << row.key;
    // A label without a line, or a line without a label, fails here.
    EXPECT_EQ(row.report_line > 0, !row.report_label.empty()) << row.key;
  };
  for (const auto& row : kEmissionFields) described(row);
  for (const auto& row : kDispersionFields) described(row);
}

// Every field but the two codes that select a branch for any value (burner
// type, method) has a set of codes or physical limits; the limits read as
// the refusals word them.
TEST(FieldTables, EveryQuantityHasItsLimits) {
  const auto bounded = [](const auto& row) {
    const bool any_code = row.key == "tip_gor" || row.key == "metod";
    // Only the two ends are compared with kAnyValue, so a row counts as limited once either end
    // differs, whether or not that end is included.
    const bool limited = row.codes || !(row.limits.low == kAnyValue.low && row.limits.high == kAnyValue.high);
    EXPECT_EQ(limited, !any_code) << row.key;
  };
  for (const auto& row : kEmissionFields) bounded(row);
  for (const auto& row : kDispersionFields) bounded(row);

  // Two included ends read as one range. An excluded end changes the wording, as with the loss
  // percentage, where 100 itself is refused. A limit with one end names only that end.
  const struct {
    Limits limits;
    const char* text;
  } words[] = {{kPositive, "БОЛЬШЕ 0"},
               {kNonNegative, "НЕ МЕНЬШЕ 0"},
               {kPercentage, "ОТ 0 ДО 100"},
               {kLossPercentage, "НЕ МЕНЬШЕ 0 И МЕНЬШЕ 100"},
               {kShare, "ОТ 0 ДО 1"},
               {Limits{.high = 5, .high_included = false}, "МЕНЬШЕ 5"},
               {Limits{.low = -273, .low_included = false}, "БОЛЬШЕ -273"}};
  for (const auto& w : words) EXPECT_EQ(limits_text(w.limits), w.text);
  // The ends: included or not, as the limits say.
  EXPECT_FALSE(kPositive.contains(0));
  EXPECT_TRUE(kNonNegative.contains(0));
  EXPECT_TRUE(kPercentage.contains(100));
  EXPECT_FALSE(kLossPercentage.contains(100));
  // A decimal field's typed 0 is judged as 0.
  DispersionInputs in;
  // Read as it is stored, this tiny value would count as above zero and pass a limit such as
  // kPositive.
  in.h = 1.0e-10f;
  EXPECT_EQ(limited_value(*dispersion_field("h"), in), 0.0);
}

}  // namespace
}  // namespace km
