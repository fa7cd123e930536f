// The documents of `karmitas run ... --documents` (HTML and PDF, read back
// as text with pdftotext) for the worked examples, a case file's [limits],
// and the workbook of --xlsx read back with openpyxl against the JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "case_test_files.h"
#include "cases/case_reader.h"
#include "document_text.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

// The path stands in single quotes for the shell, so it may hold spaces but no single quote. The
// last "-" sends the text to standard output, and -layout keeps the words placed as on the page.
std::string pdf_text(const fs::path& pdf) { return command_output("pdftotext -layout '" + pdf.string() + "' -"); }

// The search goes on after the end of each hit, so hits do not overlap: "aa" is found twice in
// "aaaa". The word must not be empty, or the search would never move on.
int count(const std::string& text, const std::string& word) {
  int n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
  return n;
}

// One row of the parameter table: the case file to run, the document to read and what must be
// found in it.
struct ExampleDocument {
  const char* example;
  const char* stem;                // vybros or rasseiv
  std::vector<std::string> words;  // in both the HTML and the PDF's text
  // The exact number of times "превышение" stands in each of the two texts, so a heading or a note
  // using the word would change it too.
  int exceedances;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExampleDocument. Without it a failing row would be printed as raw bytes.
void PrintTo(const ExampleDocument& d, std::ostream* os) { *os << d.example << "/" << d.stem; }

class WorkedExampleDocuments : public ::testing::TestWithParam<ExampleDocument> {};

// Each row is run once with --documents, and the HTML and the PDF's text then go through the same
// checks, so neither can lose a word the other keeps.
TEST_P(WorkedExampleDocuments, NameMethodCodesUnitsAndExceedances) {
  const ExampleDocument& d = GetParam();
  TempDir dir("km-documents");
  const RunResult run = run_cases(dir.path(), {example(d.example).string(), "--out", "out", "--documents"});
  // A failed run ends the test here with the program's own message, before files it may not have
  // written are read.
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path out = dir.path() / "out";
  const std::string html = read_file(out / (std::string(d.stem) + ".html"));
  const std::string pdf = pdf_text(out / (std::string(d.stem) + ".pdf"));
  // The name expected is the file's without its extension: "emission_vti.toml" gives
  // "emission_vti".
  const std::string name = fs::path(d.example).stem().string();
  for (const std::string& text : {html, pdf}) {
    EXPECT_NE(text.find(name), std::string::npos) << "the case's name";
    EXPECT_NE(text.find("версия 1.00"), std::string::npos);
    EXPECT_NE(text.find("принятые в программе (по умолчанию)"), std::string::npos) << "the limits named";
    for (const std::string& word : d.words) EXPECT_NE(text.find(word), std::string::npos) << word;
    EXPECT_EQ(count(text, "превышение"), d.exceedances);
    // The .out files' faults stay there, not here.
    for (const char* fault : {"ВАННАДИЯ", "м3/мг", "выпонен", "Адиабадн", "ОКИДОВ"})
      EXPECT_EQ(text.find(fault), std::string::npos) << fault;
  }
  // Looked for in the PDF alone. The total is left open, so a document may grow by a page without
  // failing here.
  EXPECT_NE(pdf.find("Страница 1 из "), std::string::npos);
  // One file that prints on A4: styles and drawings inside, nothing fetched.
  for (const char* part : {"<meta charset=\"utf-8\">", "size: A4", "@media print", "<svg"})
    EXPECT_NE(html.find(part), std::string::npos) << part;
  // These are plain text searches: even a picture embedded by a src= attribute would fail, which
  // is why drawings are looked for as inline svg above.
  for (const char* outside : {"src=", "<link", "url("}) EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

// Shared by the rows of both emission methods. Each entry has to be found as one unbroken run of
// bytes, so a phrase that the PDF's layout splits over two lines would fail although it is
// printed.
const std::vector<std::string> kEmissionWords = {"Методика расчета",
                                                 "1 — твердое",
                                                 "3 — электрофильтры",
                                                 "2 — есть",
                                                 "кг/с",
                                                 "кДж/кг",
                                                 "°C",
                                                 "г/с",
                                                 "мг/м³",
                                                 "Пентаоксид ванадия",
                                                 "уровне дыхания человека",
                                                 "Диаграмма относительной токсичности"};
const std::vector<std::string> kDispersionWords = {"Модель",
                                                   "м/с",
                                                   "мг/м³",
                                                   "Вдоль оси направления ветра",
                                                   "Поперек направления ветра",
                                                   "суммации",
                                                   "при опасной скорости ветра"};

// The list is taken by value, so the shared constant stays as it is for the other rows.
std::vector<std::string> with(std::vector<std::string> words, std::initializer_list<std::string> more) {
  words.insert(words.end(), more);
  return words;
}

INSTANTIATE_TEST_SUITE_P(Examples, WorkedExampleDocuments,
                         ::testing::Values(ExampleDocument{"emission_vti.toml", "vybros",
                                                           with(kEmissionWords, {"ВТИ", "Kno2t", "1 — ВТИ"}), 0},
                                           // Richter: the nitrogen oxides just above the 1990 limit (0.0854 against
                                           // 0.085), their dioxide (0.8 of them) well below its own.
                                           ExampleDocument{
                                               "emission_richter.toml", "vybros",
                                               with(kEmissionWords, {"Рихтера Л.А.", "betta1", "2 — Рихтера Л.А."}), 0},
                                           ExampleDocument{"dispersion_a.toml", "rasseiv",
                                                           with(kDispersionWords, {"Выбросы Mno2 и Mso2 заданы"}), 0},
                                           // The 1990 model's sum, and by МРР-2017 the stack's own NO2 and SO2.
                                           ExampleDocument{"dispersion_c.toml", "rasseiv", kDispersionWords, 3}));

// The worked example gets a [limits] table, and the documents, the JSON and the report are then
// compared with what that table should and should not change.
TEST(Documents, ACaseFilesLimitsAreUsedAndNamed) {
  TempDir dir("km-documents-limits");
  const std::string vti = read_file(example("emission_vti.toml"));
  // The table goes at the end because a TOML table runs until the next header. The limit of 1e-8
  // is so low that nearly any vanadium pentoxide would be over it, so the single exceedance below
  // also shows that none is reported for it.
  write_file(dir.path() / "case.toml", vti + "\n[limits]\nCno2 = 0.01   # mg/m³\nCv2o5 = 1e-8\nNO2 = 0.01\n");
  const RunResult run = run_cases(dir.path(), {"case.toml", "--out", "out", "--documents", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string html = read_file(dir.path() / "out/vybros.html");
  const std::string pdf = pdf_text(dir.path() / "out/vybros.pdf");
  for (const std::string& text : {html, pdf}) {
    EXPECT_NE(text.find("заданы в файле случая (таблица [limits])"), std::string::npos);
    EXPECT_EQ(count(text, "превышение"), 1) << "nitrogen dioxide; no vanadium pentoxide from coal";
  }
  // One case gives one JSON object, so the whole output can be parsed at once. With several cases
  // it would have to be split by lines, as the workbook's test does.
  const nlohmann::json line = nlohmann::json::parse(run.out);
  const auto& ground = line["emission"]["ground_level"];
  EXPECT_EQ(line["emission"]["limits"], "case file");
  EXPECT_FLOAT_EQ(ground["Cno2"]["limit"].get<float>(), 0.01f);
  EXPECT_TRUE(ground["Cno2"]["over_limit"].get<bool>());
  EXPECT_FLOAT_EQ(ground["Cso2"]["limit"].get<float>(), 0.5f) << "a substance left out keeps the program's";
  // The report keeps the program's limits.
  TempDir plain("km-documents-plain");
  ASSERT_EQ(run_cases(plain.path(), {example("emission_vti.toml").string(), "--out", "out"}).status, 0);
  // The two case files differ in their name and in [limits], so equal reports mean that neither
  // shows in the .out file.
  EXPECT_EQ(read_file(dir.path() / "out/vybros.out"), read_file(plain.path() / "out/vybros.out"));
}

// Each table is added to a good case file, and the whole error text is compared, the file's name
// and line number included.
TEST(Documents, FaultyLimitsStopTheRunWithTheLine) {
  TempDir dir("km-documents-bad-limits");
  const std::string vti = read_file(example("emission_vti.toml"));
  const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
  // One fault of each kind: a key with a letter in the wrong case, a limit of zero, and a number
  // given as a string. The fault must stand on the second line of its table, as the expected line
  // number counts on it.
  const struct {
    const char* table;
    std::string message;
  } faults[] = {
      {"[limits]\nCnO2 = 0.1\n", "unknown key 'CnO2' in [limits] (nearest known key: 'Cno2')"},
      {"[limits]\nCso2 = 0\n", "Cso2: a limit must be a positive number of mg/m³"},
      {"[limits]\nC3 = \"0.5\"\n", "C3: a number is expected (mg/m³)"},
  };
  for (const auto& f : faults) {
    write_file(dir.path() / "case.toml", vti + f.table);
    const RunResult run = run_cases(dir.path(), {"case.toml", "--documents"});
    EXPECT_EQ(run.status, 2) << f.table;
    EXPECT_EQ(run.err, "karmitas: case.toml:" + std::to_string(lines(vti) + 2) + ": " + f.message + "\n");
  }
}

TEST(Documents, TheFormsWriteThemBesideTheReportsWhenAsked) {
  const RunResult emission = run_karmitas(emission_keys(1), {"--documents"});
  ASSERT_EQ(emission.status, 0) << emission.err;
  // The list is compared as a whole, so one more file written beside the report would fail here
  // until it is entered.
  EXPECT_EQ(entries(emission.workdir),
            (std::vector<std::string>{"vybros.docx", "vybros.html", "vybros.out", "vybros.pdf"}));
  EXPECT_NE(pdf_text(emission.workdir / "vybros.pdf").find("расчет без файла случая"), std::string::npos);
  const RunResult dispersion = run_karmitas(kDispersionKeys, {"--documents"});
  ASSERT_EQ(dispersion.status, 0) << dispersion.err;
  EXPECT_NE(read_file(dispersion.workdir / "rasseiv.html").find("Выбросы Mno2 и Mso2 заданы"), std::string::npos);
  EXPECT_TRUE(fs::exists(dispersion.workdir / "rasseiv.pdf"));
  const RunResult plain = run_karmitas(emission_keys(1));
  EXPECT_EQ(entries(plain.workdir), std::vector<std::string>{"vybros.out"}) << "nothing more without --documents";
}

TEST(Documents, TheFormsCaseFileKeepsItsLimitsAndTheirDocumentsUseThem) {
  TempDir dir("km-documents-forms-limits");
  write_file(dir.path() / "case.toml",
             read_file(example("emission_vti.toml")) + "\n[limits]\nCno2 = 0.02\nNO2 = 0.01\n");
  // The keys are a fixed script: a change in the steps of the forms needs this string changed with
  // it.
  std::string keys = "{Space}{Down}{Enter}{Enter}";
  for (int k = 0; k < 26; ++k) keys += "{Enter}";
  // The run is given the test's own directory, where case.toml lies and where the PDF and the case
  // file are read afterwards.
  const RunResult run = run_karmitas(keys + "{Enter}{Space}{Space}{Esc}{Esc}", {"--case", "case.toml", "--documents"},
                                     dir.path().string());
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string pdf = pdf_text(dir.path() / "vybros.pdf");
  EXPECT_NE(pdf.find("заданы в файле случая"), std::string::npos);
  EXPECT_EQ(count(pdf, "превышение"), 1);
  const Result<CaseSet> kept = read_case_file(dir.path() / "case.toml", KeysNeeded::Every);
  ASSERT_TRUE(kept) << kept.error();
  // The limits may be absent, so their presence is asserted before they are dereferenced.
  ASSERT_TRUE(kept->cases.front().limits);
  // The file sets only Cno2 and NO2. The first value is its Cno2, the other four are filled in,
  // and the 0.01 of NO2 is not part of this array.
  EXPECT_EQ(kept->cases.front().limits->values, (std::array<float, 5>{0.02f, 0.5f, 0.5f, 1.0f, 0.002f}));
}

// The workbook's sheets as JSON, read by Debian's python3 with openpyxl.
nlohmann::json workbook_json(const fs::path& xlsx) {
  // Each sheet becomes a list of rows, each row an object keyed by the headers of the first row.
  // An empty cell comes out as null. Two columns with the same header would fall together, the
  // last one winning.
  const std::string script =
      "import json, sys, openpyxl\n"
      "book = openpyxl.load_workbook(sys.argv[1])\n"
      "out = {}\n"
      "for sheet in book.worksheets:\n"
      "    rows = list(sheet.iter_rows(values_only=True))\n"
      "    out[sheet.title] = [dict(zip(rows[0], row)) for row in rows[1:]]\n"
      "print(json.dumps(out))\n";
  // The script is written beside the workbook, so a check of that directory's entries has to come
  // before this call.
  write_file(xlsx.parent_path() / "read.py", script);
  return nlohmann::json::parse(
      command_output("/usr/bin/python3 '" + (xlsx.parent_path() / "read.py").string() + "' '" + xlsx.string() + "'"));
}

// The sheet is checked both ways: from each cell to the JSON value its header names, and from the
// JSON's values to their columns. Either alone would miss a column or a value left out on the
// other side.
TEST(Workbook, OneRowPerCaseWithTheJsonsNumbers) {
  TempDir dir("km-workbook");
  // The load variants and one case refused (tertiary air of 40 % in Richter's method).
  std::string richter = read_file(example("emission_richter.toml"));
  // Replaces the text from `from` to the end of its line, keeping the newline. The end is sought
  // after `from`, since `from` may itself begin with a newline: "\nVtr = 0" becomes "\nVtr = 40".
  // A failed assertion leaves only this lambda, not the test.
  const auto replace_line = [&](std::string_view from, std::string_view to) {
    const std::size_t at = richter.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    richter.replace(at, richter.find('\n', at + from.size()) - at, to);
  };
  // As an element of [[case]], the example can follow the load variants in one file.
  replace_line("[emission]", "[[case]]\nname = \"refused\"\n[case.emission]");
  replace_line("\nVtr = ", "\nVtr = 40");
  // Whatever stood before the new header is cut off, or its keys would fall into the last table of
  // the load variants.
  richter = richter.substr(richter.find("[[case]]"));
  write_file(dir.path() / "cases.toml", read_file(example("load_variants.toml")) + "\n" + richter);
  const RunResult run = run_cases(dir.path(), {"cases.toml", "--out", "out", "--xlsx", "--json", "--no-reports"});
  // A refused case gives status 4, unlike the 2 of a faulty case file, and the workbook and the
  // JSON are still written with that case in them.
  ASSERT_EQ(run.status, 4) << run.err;
  EXPECT_EQ(entries(dir.path() / "out"), std::vector<std::string>{"results.xlsx"});

  const nlohmann::json book = workbook_json(dir.path() / "out/results.xlsx");
  std::vector<nlohmann::json> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  const auto& cases = book["cases"];
  // The rows are paired with the JSON lines by index below, so their numbers must agree first.
  ASSERT_EQ(cases.size(), lines.size());
  std::size_t profile_points = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const nlohmann::json& row = cases[k];
    const nlohmann::json& line = lines[k];
    SCOPED_TRACE(line["name"].get<std::string>());
    EXPECT_EQ(row["case"], line["case"]);
    EXPECT_EQ(row["name"], line["name"]);
    EXPECT_EQ(row["status"], line["refused"].get<bool>() ? "refused" : "ok");
    // Numbers as numbers, each the JSON's 32-bit value.
    // The cell of `path` (its header is the path, with ", UNIT" for a quantity).
    const auto cell = [&](const std::string& path) {
      // The ", " after the path keeps a name from matching a longer one that begins with it. A
      // missing column is recorded as a failure and gives null, which `same` then rejects as no
      // number.
      for (const auto& [header, value] : row.items())
        if (header == path || header.rfind(path + ", ", 0) == 0) return value;
      ADD_FAILURE() << "no column " << path;
      return nlohmann::json();
    };
    const auto same = [&](const std::string& path, const nlohmann::json& value) {
      const nlohmann::json c = cell(path);
      ASSERT_TRUE(c.is_number()) << path;
      // Both sides are narrowed to 32 bits before the exact comparison, so the extra digits of a
      // double make no difference.
      EXPECT_EQ(static_cast<float>(c.get<double>()), value.get<float>()) << path;
    };
    // Inputs as typed: a typed 0 (1e-10 in the JSON) is 0.
    const auto typed = [](const nlohmann::json& v) { return v.get<float>() == 1e-10f ? nlohmann::json(0) : v; };
    // Every cell is the JSON's value at the path its header names (a
    // quantity's "value", a ground level's limit beside it), and an empty
    // cell one the JSON has not: the sheet's columns cannot drift from it.
    for (const auto& [header, value] : row.items()) {
      // These two columns belong to the workbook alone and have no path in the JSON. They are
      // checked on their own.
      if (header == "status" || header == "reason") continue;
      std::string path = header.substr(0, header.find(", "));
      // Turns a header into the place of its value: "emission.limit.Cno2, UNIT" loses its unit,
      // becomes "emission.ground_level.Cno2/limit" and, with slashes for dots,
      // "/emission/ground_level/Cno2/limit".
      for (const auto& [from, to] : {std::pair<std::string, std::string>{"emission.limit.", "/limit"},
                                     {"emission.ground_level.", "/value"},
                                     {"emission.results.", "/value"},
                                     {"dispersion.results.", "/value"}})
        if (path.rfind(from, 0) == 0) {
          if (from == "emission.limit.") path = "emission.ground_level." + path.substr(from.size());
          path += to;
          // Needed, as a rewritten limit path now begins with "emission.ground_level." and would
          // match the next entry, getting "/value" as well.
          break;
        }
      // A dot always counts as a step down, so no key may have one in its name.
      std::replace(path.begin(), path.end(), '.', '/');
      const nlohmann::json::json_pointer at("/" + path);
      if (value.is_null()) {
        // The JSON's value is looked up for the message only when the check fails, that is, when
        // it exists.
        EXPECT_FALSE(line.contains(at)) << header << ": empty, the JSON has " << line[at];
        continue;
      }
      ASSERT_TRUE(line.contains(at)) << header << ": no such value in the JSON";
      if (value.is_string()) {
        EXPECT_EQ(value, line[at]) << header;
      } else {
        // The path has slashes by now, so the inputs are known by "/inputs/". Only they get the
        // 1e-10 to 0 conversion; a result that small is compared as it is.
        const bool input = path.find("/inputs/") != std::string::npos;
        EXPECT_EQ(static_cast<float>(value.get<double>()), (input ? typed(line[at]) : line[at]).get<float>()) << header;
      }
    }
    // Stands before the check for a refusal because a refused case has its inputs in the sheet
    // too.
    for (const auto& [key, value] : line["emission"]["inputs"].items()) same("emission.inputs." + key, typed(value));
    if (line["emission"].contains("refused")) {
      EXPECT_NE(row["reason"].get<std::string>().find("emission: Vtr: "), std::string::npos);
      // The column exists because the other cases fill it; in this row it must be empty.
      EXPECT_TRUE(cell("emission.results.Mno2").is_null());
      continue;
    }
    for (const auto& [key, q] : line["emission"]["results"].items()) {
      same("emission.results." + key, q["value"]);
      // The bare path is a header exactly when the unit is empty; otherwise the unit follows it.
      EXPECT_EQ(row.contains("emission.results." + key), q["unit"] == "") << key << ": its unit in the header";
    }
    for (const auto& [key, value] : line["emission"]["coefficients"].items())
      same("emission.coefficients." + key, value);
    for (const auto& [key, g] : line["emission"]["ground_level"].items()) {
      same("emission.ground_level." + key, g["value"]);
      same("emission.limit." + key, g["limit"]);
    }
    for (const auto& [key, value] : line["dispersion"]["inputs"].items())
      same("dispersion.inputs." + key, typed(value));
    for (const auto& [key, q] : line["dispersion"]["results"].items()) same("dispersion.results." + key, q["value"]);
    // Only the points along the wind are counted, and a refused case, having left the loop above,
    // adds none.
    profile_points += line["dispersion"]["profiles"]["along"]["x"].size();
  }
  EXPECT_EQ(book["profiles"].size(), profile_points);
  const nlohmann::json& last_point = book["profiles"][profile_points - 1];
  // Index 2 is the last load variant, with the refused case after it, so the sheet's last row must
  // be the last point of its profile. Another variant in load_variants.toml would move this index.
  const nlohmann::json& along = lines[2]["dispersion"]["profiles"]["along"];
  EXPECT_EQ(static_cast<float>(last_point["Cx, mg/m³"].get<double>()), along["Cx"].back().get<float>());
}

}  // namespace
}  // namespace km::test
