// Case files read in-process: the examples give the document's numbers, a
// number becomes the field's value as its editor would have converted it,
// the writer's text reads back to the same values, and a large file read
// part by part on many threads gives what the whole file says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>

#include "case_test_files.h"
#include "cases/case_reader.h"
#include "cases/case_run.h"
#include "cases/case_writer.h"
#include "cases/nearest_key.h"

namespace km::test {
namespace {

// Formats with %g, so digits counts significant figures and trailing zeros drop out:
// sig(0.014032f, 4) gives "0.01403" and sig(3119.4f, 4) gives "3119". The tests compare this text
// with the document's printed figures, so they need no tolerance. An integer part longer than
// digits turns into exponent form: 12346 at 4 digits reads "1.235e+04".
std::string sig(float value, int digits) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
  return text;
}

// Asks for every key, since an example must be complete, and runs its only case. A file that
// cannot be read is recorded as a failure here and comes back as a default CaseRun, so callers
// test the part they want with ASSERT_TRUE before reading it.
CaseRun run_example(const char* name) {
  const Result<CaseSet> set = read_case_file(example(name), KeysNeeded::Every);
  EXPECT_TRUE(set.ok()) << (set ? "" : set.error());
  if (!set) return {};
  EXPECT_EQ(set->cases.size(), 1u);
  return run_case(set->cases.front());
}

// The two files share the expected Mso2, M3 and Mco and differ only in Mno2, 278.2 against 1023. A
// file without an emission result ends the whole test, because the lines after the ASSERT
// dereference it.
TEST(CaseExamples, EmissionExamplesGiveTheDocumentsNumbers) {
  struct Expected {
    const char* file;
    const char *Mno2, *Mso2, *M3, *Mco;
  };
  // 278.2 / 514.7 need Bp 111.1111, Dn 694.4445, Df 666.6667, which the form cannot hold.
  for (const Expected& e : {Expected{"emission_vti.toml", "278.2", "514.7", "223.1", "2.243"},
                            Expected{"emission_richter.toml", "1023", "514.7", "223.1", "2.243"}}) {
    const CaseRun run = run_example(e.file);
    ASSERT_TRUE(run.emission) << e.file;
    EXPECT_EQ(sig(run.emission->Mno2, 4), e.Mno2) << e.file;
    EXPECT_EQ(sig(run.emission->Mso2, 4), e.Mso2) << e.file;
    EXPECT_EQ(sig(run.emission->M3, 4), e.M3) << e.file;
    EXPECT_EQ(sig(run.emission->Mco, 4), e.Mco) << e.file;
  }
}

// xm is compared at 5 digits and the rest at 4, and the expected strings must be written to match.
// At 4 digits 3082.8 and 3082.7 would both read "3083", and the difference that tuh makes would
// not show.
TEST(CaseExamples, DispersionExamplesGiveTheDocumentsNumbers) {
  struct Expected {
    const char* file;
    const char *xm, *cm, *um, *cmu, *xmu;
  };
  // Example A's xm 3082.8 needs tuh 140.1; the form's 140 gives 3082.7.
  for (const Expected& e : {Expected{"dispersion_a.toml", "3082.8", "0.01403", "8.885", "0.01206", "3119"},
                            Expected{"dispersion_b.toml", "1589.1", "0.07723", "1.827", "0.03469", "2890"},
                            Expected{"dispersion_c.toml", "435.45", "0.1468", "0.7871", "0.03759", "1283"}}) {
    const CaseRun run = run_example(e.file);
    ASSERT_TRUE(run.dispersion) << e.file;
    EXPECT_EQ(sig(run.dispersion->xm, 5), e.xm) << e.file;
    EXPECT_EQ(sig(run.dispersion->cm, 4), e.cm) << e.file;
    EXPECT_EQ(sig(run.dispersion->um, 4), e.um) << e.file;
    EXPECT_EQ(sig(run.dispersion->cmu, 4), e.cmu) << e.file;
    EXPECT_EQ(sig(run.dispersion->xmu, 4), e.xmu) << e.file;
  }
}

// The size is asserted before cases[1] is indexed. The middle entry has both an emission and a
// dispersion part, and run_case hands the rates of the first to the second.
TEST(CaseExamples, DispersionTakesTheRatesFromTheSameCasesEmission) {
  const Result<CaseSet> set = read_case_file(example("load_variants.toml"), KeysNeeded::Every);
  ASSERT_TRUE(set.ok()) << (set ? "" : set.error());
  ASSERT_EQ(set->cases.size(), 3u);
  EXPECT_TRUE(set->listed);
  EXPECT_EQ(set->cases[1].name, "three-quarters");
  const CaseRun run = run_case(set->cases[1]);
  ASSERT_TRUE(run.emission && run.dispersion);
  // Exact equality is meant: the rates are passed on as the computed floats, not rounded to the
  // digits a report prints.
  EXPECT_EQ(run.dispersion_inputs->Mno2, run.emission->Mno2);
  EXPECT_EQ(run.dispersion_inputs->Mso2, run.emission->Mso2);
}

// One field's value from a one-line [emission] or [dispersion] table.
float value_of(const std::string& table, const std::string& line) {
  // value_of("emission", "nk = 2.0") parses "[emission]\nnk = 2.0\n". KeysNeeded::Any is required
  // here, as a table with a single key is far from complete.
  const Result<CaseSet> set = parse_case_text("[" + table + "]\n" + line + "\n", "t.toml", KeysNeeded::Any);
  EXPECT_TRUE(set.ok()) << (set ? "" : set.error());
  // The failure is already recorded above; -1 only gives the caller something to compare, and no
  // row expects it.
  if (!set) return -1;
  const Case& c = set->cases.front();
  // The key is the text before the first space, so a line must be written with a space ahead of
  // the equals sign. "nk=2" would be looked up whole and match no field.
  const std::string key = line.substr(0, line.find(' '));
  if (table == "emission") return find_field(kEmissionFields, key)->get(c.emission->values);
  return find_field(kDispersionFields, key)->get(c.dispersion->values);
}

// Values are compared exactly, so each expected number is a float literal: 140.1f is the float
// nearest to 140.1, which is what the conversion has to return.
TEST(CaseValues, BecomeWhatTheFieldEditorReturnsWithoutItsWidth) {
  struct Row {
    const char *table, *line;
    float value;
  };
  // 1e39 lies above FLT_MAX, about 3.4e38, and is held there instead of becoming infinity. 99999
  // is held to 32767 in the same way, so an oversized number is limited and not refused.
  for (const Row& r : {
           Row{"emission", "Bp = 111.1111", 111.1111f},  // wider than the field's five characters
           Row{"emission", "Vtr = 0", 1.0e-10f},         // a decimal 0 as a typed 0
           Row{"emission", "Vtr = 0.0", 1.0e-10f}, Row{"emission", "Qpn = 1e39", FLT_MAX},  // beyond the float range
           Row{"emission", "nk = 2.0", 2.0f},        // a whole value written with a point
           Row{"emission", "nk = 99999", 32767.0f},  // held to the 16-bit range like typed digits
           Row{"dispersion", "tuh = 140.1", 140.1f}, Row{"dispersion", "n1 = 100", 100.0f},
           Row{"dispersion", "h = 120", 120.0f},  // an integer where a decimal is expected
       })
    EXPECT_EQ(value_of(r.table, r.line), r.value) << r.line;
}

// The template is parsed, written out and parsed again, and the two sets of values are compared.
// The template serves because it gives every key, so both optional tables are present in c and d.
TEST(CaseWriter, WritesWhatReadsBackToTheSameValues) {
  const Result<CaseSet> original = parse_case_text(case_template(), "template.toml", KeysNeeded::Every);
  ASSERT_TRUE(original.ok()) << (original ? "" : original.error());
  const Case& c = original->cases.front();
  const std::string text = case_file_text(c.emission, c.dispersion, "heading");
  const Result<CaseSet> again = parse_case_text(text, "again.toml", KeysNeeded::Every);
  ASSERT_TRUE(again.ok()) << (again ? "" : again.error()) << "\n" << text;
  const Case& d = again->cases.front();
  // Walking the field tables instead of naming keys means that a field added to a table is covered
  // here without a change to the test.
  for (const EmissionField& row : kEmissionFields)
    EXPECT_EQ(row.get(d.emission->values), row.get(c.emission->values)) << row.key;
  for (const DispersionField& row : kDispersionFields)
    EXPECT_EQ(row.get(d.dispersion->values), row.get(c.dispersion->values)) << row.key;
  // The comment starts at column 20: "Tag = 1600" takes 10 characters and 10 spaces follow.
  EXPECT_NE(text.find("Tag = 1600          # "), std::string::npos) << text;
  // The value is held as 1.0e-10f but must be written as 0. The space after the 0 in the search
  // text keeps "Vtr = 0.0" from matching.
  EXPECT_NE(text.find("Vtr = 0 "), std::string::npos) << "a typed 0 is written as 0";
}

TEST(CaseWriter, LeavesOutFieldsNeverGiven) {
  EmissionCase e;
  e.values.Tag = 1500;
  // The given flags run parallel to kEmissionFields, so the distance from the table's start to the
  // found row is the flag's index. Setting a value without its flag leaves the field out of the
  // text.
  e.given[find_field(kEmissionFields, "Tag") - kEmissionFields.data()] = true;
  const std::string text = case_file_text(e, std::nullopt, "");
  // The empty heading adds no comment line, and the nullopt adds no [dispersion] table. What is
  // left is a blank line, the header and the one field given.
  EXPECT_EQ(text, "\n[emission]\nTag = 1500          # " + std::string(find_field(kEmissionFields, "Tag")->meaning) +
                      ", °C\n");
}

// Write-backs into the ways TOML may hold a table, each read back to the
// values written; what the user wrote otherwise stays byte for byte.
TEST(CaseWriter, WritesBackIntoTheFilesOwnText) {
  EmissionCase e;
  // Vtr holds the value that a typed 0 becomes. 90.5 is exact in binary, so its text reads back to
  // the identical float.
  e.values.Tag = 1500, e.values.Bp = 90.5f, e.values.Vtr = 1.0e-10f;
  for (const char* key : {"Tag", "Bp", "Vtr"})
    e.given[find_field(kEmissionFields, key) - kEmissionFields.data()] = true;
  // A value is rewritten only when it differs from what the file's text already means. In the
  // first row Tag goes from 1600 to 1500 and keeps its comment, "0.0" stays because it reads as
  // 1.0e-10f, and Bp is inserted straight after the last key, ahead of the blank line and "# end".
  const struct {
    const char* what;
    std::string old_text, new_text;
  } cases[] = {
      {"under a header, a value kept as written, a key added after the last one",
       "# top\n[emission]\nTag = 1600   # hot\n\nVtr = 0.0\n\n# end\n",
       "# top\n[emission]\nTag = 1500   # hot\n\nVtr = 0.0\nBp = 90.5           # расход топлива на котел, kg/s\n\n# "
       "end\n"},
      {"a header of its own in the middle, no newline at the end", "[emission]\n[dispersion]\nh = 5",
       "[emission]\nTag = 1500          # адиабатная температура сжигания топлива в топке, °C\n"
       "Bp = 90.5           # расход топлива на котел, kg/s\nVtr = 0             # доля третичного воздуха, %\n"
       "[dispersion]\nh = 5"},
      {"inline", "emission = { Tag = 1600, Bp = 90.5 }  # mine\n",
       "emission = { Tag = 1500, Bp = 90.5, Vtr = 0 }  # mine\n"},
      {"dotted keys", "emission.Tag = 1600 # a\nemission.Vtr = 0\n# b\n",
       "emission.Tag = 1500 # a\nemission.Vtr = 0\nemission.Bp = 90.5  # расход топлива на котел, kg/s\n# b\n"},
      {"no table yet", "# only notes",
       "# only notes\n\n[emission]\nTag = 1500          # адиабатная температура сжигания топлива в топке, °C\n"
       "Bp = 90.5           # расход топлива на котел, kg/s\nVtr = 0             # доля третичного воздуха, %\n"},
  };
  for (const auto& c : cases) {
    // The nullopt stands for no dispersion values, and a [dispersion] table already in the file is
    // then left as it is, as the second row shows.
    const Result<std::string> text = updated_case_file_text(c.old_text, e, std::nullopt);
    ASSERT_TRUE(text.ok()) << c.what;
    EXPECT_EQ(*text, c.new_text) << c.what;
    const Result<CaseSet> back = parse_case_text(*text, "back.toml", KeysNeeded::Any);
    ASSERT_TRUE(back.ok()) << c.what << ": " << back.error();
    for (const char* key : {"Tag", "Bp", "Vtr"})
      EXPECT_EQ(find_field(kEmissionFields, key)->get(back->cases.front().emission->values),
                find_field(kEmissionFields, key)->get(e.values))
          << c.what << ": " << key;
    // Once more: nothing changes.
    EXPECT_EQ(updated_case_file_text(*text, e, std::nullopt).value(), *text) << c.what;
  }
  // Text that is not valid TOML, here a header without its closing bracket, gives an error and no
  // text to write.
  EXPECT_FALSE(updated_case_file_text("[emission\n", e, std::nullopt).ok());
}

// Many [[case]] entries: more than one part, so the file is read on many threads.
std::string many_cases(int count, int bad_case) {
  // Entries count from 1, so a bad_case of 0 spoils none. An odd entry takes 17 lines and an even
  // one 18, because only even entries carry a name.
  std::string text = "# many cases\n";
  for (int k = 1; k <= count; ++k) {
    text += "[[case]]\n";
    if (k % 2 == 0) text += "name = \"case-" + std::to_string(k) + "\"\n";
    // h is 100 + k, different in each entry, so a case that lands in the wrong place is noticed:
    // entry 1024 must give 1124.
    text += "[case.dispersion]\nMno2 = 20\nMso2 = 80\nh = " + std::to_string(100 + k) +
            "\nd = 7.2\nw0 = 18.2\nu = 6.5\ndt = 115.5\nvw0 = 6.02\ntuh = 140.1\nalfa = 1.4\n";
    text += k == bad_case ? "a = \"140\"\n" : "a = 140\n";
    text += "bf = 1\nhx = 200\nhy = 25\nn1 = 10\n";
  }
  return text;
}

// Swapped neighbours and a changed letter case are near misses; so are the
// plain slips of one character.
TEST(NearestKey, CatchesSwapsAndLetterCase) {
  std::vector<std::string_view> emission;
  for (const EmissionField& row : kEmissionFields) emission.push_back(row.key);
  std::vector<std::string_view> dispersion;
  for (const DispersionField& row : kDispersionFields) dispersion.push_back(row.key);
  // in_emission picks the key list to search. "w0" is itself a key and must be its own nearest,
  // and "alpha" shows that two slips, ph for f, are still close enough.
  const struct {
    const char* typed;
    bool in_emission;
    const char* nearest;
  } cases[] = {
      {"Qnp", true, "Qpn"},    {"qpn", true, "Qpn"},     {"QPN", true, "Qpn"},    {"bp", true, "Bp"},
      {"pB", true, "Bp"},      {"TAG", true, "Tag"},     {"Tga", true, "Tag"},    {"tpol", true, "topl"},
      {"widt", true, "wid_t"}, {"nos21", true, "nso21"}, {"MNO2", false, "Mno2"}, {"Mon2", false, "Mno2"},
      {"thu", false, "tuh"},   {"w0", false, "w0"},      {"H", false, "h"},       {"alpha", false, "alfa"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nearest_key(c.typed, c.in_emission ? emission : dispersion), c.nearest) << c.typed;
}

TEST(CaseFileParts, ALargeFileReadsLikeOneText) {
  const Result<CaseSet> set = parse_case_text(many_cases(1500, 0), "many.toml", KeysNeeded::Every);
  ASSERT_TRUE(set.ok()) << (set ? "" : set.error());
  ASSERT_EQ(set->cases.size(), 1500u);
  // The first and last entries are among these, and both odd and even numbers. An unnamed entry is
  // named by its place in the whole file, so 257 must be called "257" whichever part it was read
  // in.
  for (int k : {1, 2, 257, 1024, 1500}) {
    const Case& c = set->cases[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(c.name, k % 2 == 0 ? "case-" + std::to_string(k) : std::to_string(k));
    EXPECT_EQ(c.dispersion->values.h, static_cast<float>(100 + k));
  }
  const std::string text = many_cases(1500, 1234);
  const auto at = text.find("a = \"140\"");
  // The expected line is counted over the whole text: one heading line, 1233 entries with 21577
  // lines, then the 14th line of entry 1234, which makes 21592. A line counted from the start of a
  // part would not match.
  const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
  const Result<CaseSet> broken = parse_case_text(text, "many.toml", KeysNeeded::Every);
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error(), "many.toml:" + std::to_string(line) + ": a: a number is expected, not a string");
}

TEST(CaseFileParts, TheFirstFaultOfTheFileIsReported) {
  std::string text = many_cases(1500, 1400);
  // The text now has two faults: an integer name near the middle and the string in entry 1400.
  // Inserting right before a [[case]] header keeps the neighbouring entries whole. The earlier
  // fault must be reported even if the thread with the later one finishes first.
  text.insert(text.find("[[case]]", text.size() / 2), "[[case]]\nname = 1\n");
  const Result<CaseSet> broken = parse_case_text(text, "many.toml", KeysNeeded::Every);
  ASSERT_FALSE(broken.ok());
  EXPECT_NE(broken.error().find(": name: a string is expected, not an integer"), std::string::npos) << broken.error();
}

}  // namespace
}  // namespace km::test
