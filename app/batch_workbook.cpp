/*
 * Turns the run of one case into spreadsheet rows and streams them into a workbook of two sheets.
 * Two column tables, each built once, keep a header beside the function that makes its cell, so
 * titles and values stay aligned by position. workbook_rows gathers what a case contributes
 * without touching the workbook; BatchWorkbook then takes the finished rows one case at a time. A
 * failure is remembered rather than reported at once: later add() calls do nothing, and finish()
 * returns it after removing the temporary file.
 */
#include "app/batch_workbook.h"

#include <unistd.h>

#include <charconv>
#include <functional>

#include "core/documents/stack_by_site_model.h"
#include "core/results/result_rows.h"

namespace km {
namespace {

constexpr std::string_view kNoUnit = "";

// With a unit the header reads "dispersion.mrr2017.V1, m³/s"; without one the path stands alone.
std::string titled(std::string_view path, std::string_view unit) {
  return unit.empty() ? std::string(path) : std::string(path) + ", " + std::string(unit);
}

// A number as typed: the shortest decimal that reads back to the stored
// float, as a double (4.6, not 4.599999904632568).
double as_typed(float v) {
  // to_chars writes no terminating null, so the text ends at the returned pointer. 32 characters
  // are more than the shortest form of a float takes.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  // Starts as the plainly widened float, which stays in place if from_chars fails, because a
  // failed read leaves its target unchanged.
  double out = v;
  std::from_chars(text, end, out);
  return out;
}

// What a case's cells are read from: its run and the values the documents
// use, made once per case.
struct CaseValues {
  // The case and its run are held by reference, so a CaseValues must not outlive either of them.
  const Case& c;
  int number;
  const CaseRun& run;
  SubstanceLimits limits;
  std::vector<CorrectedSubstance> corrected;  // when the emission ran
  std::optional<StackBySiteModel> stack;      // when the dispersion ran
};

// The two optional parts follow the two calculations: a refused emission leaves `corrected` empty,
// a refused dispersion leaves `stack` unset, and the column functions turn both into blank cells.
// Limits come from the case when it gives its own, otherwise from the program.
CaseValues case_values(const Case& c, int number, const CaseRun& run) {
  CaseValues v{c, number, run, c.limits.value_or(program_limits()), {}, std::nullopt};
  // Results imply inputs here: emission_inputs is dereferenced on the strength of `emission`
  // alone, so whoever fills a CaseRun must set both.
  if (run.emission)
    v.corrected =
        corrected_substances(corrected_emission(*run.emission_inputs, *run.emission, c.emission_options), v.limits);
  // The model is given the dispersion's own x points, so its profiles can later be indexed
  // together with the results.
  if (run.dispersion)
    v.stack = stack_by_site_model(*run.dispersion_inputs, run.dispersion->x, v.limits, c.emission_options);
  return v;
}

// A missing value is an empty cell, which keeps it distinct from a computed 0.
const WorkbookCell kBlank = std::monostate{};

// A number cell: the float as typed; a double as the JSON's 32-bit value.
WorkbookCell number(float v) { return WorkbookCell(std::in_place_type<double>, as_typed(v)); }
// The pass through float drops the digits a float cannot hold: 0.123456789 is shown as 0.12345679.
WorkbookCell number(double v) { return number(static_cast<float>(v)); }

// A decimal field's typed 0 is held as 1.0e-10: the cell shows the 0 typed.
template <class Row, class Inputs>
WorkbookCell typed_input(const Row& row, const Inputs& in) {
  // Only Decimal fields get the zero back; with another editor kind 1.0e-10 is shown as it is. The
  // exact comparison works because the stored value is this same float constant.
  const float v = row.get(in);
  return number(row.editor == EditorKind::Decimal && v == 1.0e-10f ? 0.0f : v);
}

// A column of the sheet "cases": its header, the JSON path whose value it
// copies (with ", UNIT" after it for a quantity), and its cell, empty when
// the case has no such value.
struct WorkbookColumn {
  std::string path;
  // A view, not a copy: the text must live as long as the static table, which literals and the
  // field tables' own units do.
  std::string_view unit;
  std::function<WorkbookCell(const CaseValues&)> cell;
};

constexpr std::string_view kCorrected = "emission.corrected.", kMrr = "dispersion.mrr2017.";

// The codes of the stack's substances by МРР-2017, in their order.
std::vector<std::string> mrr_codes() {
  // Position matters: the j-th code heads the values of substances[j] in the stack model and of
  // the j-th entry in each mrr_profile row, so a change of order here must be made there as well.
  return {std::string(kNitrogenOxides[kNitrogenDioxide].code), std::string(kNitrogenOxides[kNitrogenMonoxide].code),
          std::string(kSulphurDioxideCode)};
}

// The columns of the sheet "cases" in their order, one row per column.
std::vector<WorkbookColumn> make_case_columns() {
  std::vector<WorkbookColumn> columns;
  // The order of the add() calls below is the order of the columns, for the header and the rows
  // alike.
  const auto add = [&](std::string path, std::string_view unit, std::function<WorkbookCell(const CaseValues&)> cell) {
    columns.push_back({std::move(path), unit, std::move(cell)});
  };
  // A cell of the emission's results, empty when it was refused.
  const auto emission = [](auto get) {
    // `get` runs only when results exist, so the getters use them without a check. It is captured
    // by value because the returned function lives on in the static table after this one has
    // returned.
    return [get](const CaseValues& v) { return v.run.emission ? get(v, *v.run.emission) : kBlank; };
  };
  // A cell of the i-th corrected row (the documents' values).
  const auto corrected = [](std::size_t i, auto get) {
    // The bounds check also covers a refused emission, whose `corrected` is empty.
    return [i, get](const CaseValues& v) { return i < v.corrected.size() ? get(v, v.corrected[i]) : kBlank; };
  };
  // A cell of the stack by МРР-2017, empty when the dispersion was refused.
  const auto mrr = [](auto get) { return [get](const CaseValues& v) { return v.stack ? get(*v.stack) : kBlank; }; };

  // Goes in as a double directly; number() would pass it through float, which rounds whole numbers
  // above 16777216.
  add("case", kNoUnit, [](const CaseValues& v) { return WorkbookCell(static_cast<double>(v.number)); });
  add("name", kNoUnit, [](const CaseValues& v) { return WorkbookCell(v.c.name); });
  // One refused calculation is enough for "refused", even when the other one ran and its cells are
  // filled.
  add("status", kNoUnit,
      [](const CaseValues& v) { return WorkbookCell(std::string(v.run.refusals.empty() ? "ok" : "refused")); });
  add("reason", kNoUnit, [](const CaseValues& v) {
    // Two refusals are joined as "calculation: key: reason; calculation: key: reason", in the
    // order of the run's list.
    std::string reasons;
    for (const Refusal& r : v.run.refusals)
      reasons += (reasons.empty() ? "" : "; ") + r.calculation + ": " + r.key + ": " + r.reason;
    return WorkbookCell(std::move(reasons));
  });

  // Any metod other than 1 counts as Richter; the two coefficient groups below split on the same
  // test.
  add("emission.method", kNoUnit, emission([](const CaseValues&, const EmissionResults& res) {
        return WorkbookCell(std::string(res.metod == 1 ? "VTI" : "Richter"));
      }));
  // Inputs do not go through emission(), so a case whose calculation was refused still shows them
  // if its run holds them. The pointer captured is to the table's row, not to a loop copy.
  for (const EmissionField& row : kEmissionFields)
    add("emission.inputs." + std::string(row.key), row.unit, [r = &row](const CaseValues& v) {
      return v.run.emission_inputs ? typed_input(*r, *v.run.emission_inputs) : kBlank;
    });
  // -> binds tighter than .*, so the row's member pointer picks the field of the results.
  for (const auto& row : kEmissionResultRows)
    add("emission.results." + std::string(row.key), row.unit,
        emission([r = &row](const CaseValues&, const EmissionResults& res) { return number(res.*r->member); }));
  // Each workbook has the columns of both methods, whatever its cases use; a row fills just the
  // group of its own method.
  for (const auto& row : kVtiCoefficientRows)
    add("emission.coefficients." + std::string(row.key), kNoUnit,
        emission([r = &row](const CaseValues&, const EmissionResults& res) {
          return res.metod == 1 ? number(res.vti.*r->member) : kBlank;
        }));
  for (const auto& row : kRichterCoefficientRows)
    add("emission.coefficients." + std::string(row.key), kNoUnit,
        emission([r = &row](const CaseValues&, const EmissionResults& res) {
          return res.metod != 1 ? number(res.richter.*r->member) : kBlank;
        }));
  // This loop and the next two use k both for kSubstances and for the value arrays, so
  // limits.values and ground.Ci have to keep the order of that table.
  for (std::size_t k = 0; k < kSubstanceCount; ++k)
    add("emission.ground_level." + std::string(kSubstances[k].key), "mg/m³",
        emission(
            [k](const CaseValues&, const EmissionResults& res) { return number(res.ground.*kSubstances[k].ground); }));
  // The limits are known without a calculation, yet the wrapper leaves them blank when the
  // emission was refused.
  for (std::size_t k = 0; k < kSubstanceCount; ++k)
    add("emission.limit." + std::string(kSubstances[k].key), "mg/m³",
        emission([k](const CaseValues& v, const EmissionResults&) { return number(v.limits.values[k]); }));
  for (std::size_t k = 0; k < kSubstanceCount; ++k)
    add("emission.toxicity_percent." + std::string(kSubstances[k].key), "%",
        emission([k](const CaseValues&, const EmissionResults& res) { return number(res.ground.Ci[k]); }));

  add(std::string(kCorrected) + "nox_to_no2", kNoUnit,
      emission([](const CaseValues& v, const EmissionResults&) { return number(v.c.emission_options.nox_to_no2); }));
  add(std::string(kCorrected) + "nox_to_no", kNoUnit,
      emission([](const CaseValues& v, const EmissionResults&) { return number(v.c.emission_options.nox_to_no); }));
  add(std::string(kCorrected) + "hours", "h", emission([](const CaseValues& v, const EmissionResults&) {
        const std::optional<double>& hours = v.c.emission_options.hours;
        return hours ? number(*hours) : kBlank;
      }));
  // The corrected rows' keys and which of them are assessed at ground level.
  const std::vector<CorrectedSubstance> layout = corrected_substances(CorrectedEmission{}, program_limits());
  // The layout is made from an empty emission, so just its keys and the presence of a limit mean
  // anything. The rows of a real case are matched to it by position.
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const std::string path = std::string(kCorrected) + "substances." + std::string(layout[i].key) + ".";
    add(path + "rate", "g/s",
        corrected(i, [](const CaseValues&, const CorrectedSubstance& row) { return number(row.rate); }));
    // A yearly mass needs operating hours; a case without them gets a blank, not 0.
    add(path + "tonnes_per_year", "t/year", corrected(i, [](const CaseValues& v, const CorrectedSubstance& row) {
          const std::optional<double>& hours = v.c.emission_options.hours;
          return hours ? number(tonnes_per_year(row.rate, *hours)) : kBlank;
        }));
    add(path + "flue_gas", "mg/m³",
        corrected(i, [](const CaseValues&, const CorrectedSubstance& row) { return number(row.flue_gas); }));
    // Substances without a limit under the program's limits end here with three columns. The limit
    // cell below still checks its own row, since the case may carry other limits.
    if (!layout[i].limit) continue;
    add(path + "ground_level", "mg/m³",
        corrected(i, [](const CaseValues&, const CorrectedSubstance& row) { return number(row.ground); }));
    add(path + "limit", "mg/m³", corrected(i, [](const CaseValues&, const CorrectedSubstance& row) {
          return row.limit ? number(*row.limit) : kBlank;
        }));
    add(path + "toxicity_percent", "%",
        corrected(i, [](const CaseValues&, const CorrectedSubstance& row) { return number(row.toxicity_percent); }));
  }

  for (const DispersionField& row : kDispersionFields)
    add("dispersion.inputs." + std::string(row.key), row.unit, [r = &row](const CaseValues& v) {
      return v.run.dispersion_inputs ? typed_input(*r, *v.run.dispersion_inputs) : kBlank;
    });
  for (const auto& row : kDispersionResultRows)
    add("dispersion.results." + std::string(row.key), row.unit, [r = &row](const CaseValues& v) {
      return v.run.dispersion ? number(v.run.dispersion.value().*r->member) : kBlank;
    });
  add(std::string(kMrr) + "V1", "m³/s", mrr([](const StackBySiteModel& m) { return number(m.stack.V1); }));
  add(std::string(kMrr) + "um", "m/s", mrr([](const StackBySiteModel& m) { return number(m.stack.um); }));
  const std::vector<std::string> codes = mrr_codes();
  for (std::size_t j = 0; j < codes.size(); ++j) {
    const std::string path = std::string(kMrr) + "substances." + codes[j] + ".";
    // A value of the j-th substance.
    const auto of = [j, mrr](double StackSubstance::*member) {
      // Both j and the member pointer are copied into the cell function; a substance the model
      // lacks gives a blank.
      return mrr([j, member](const StackBySiteModel& m) {
        return j < m.substances.size() ? number(m.substances[j].*member) : kBlank;
      });
    };
    add(path + "M", "g/s", of(&StackSubstance::M));
    add(path + "cm", "mg/m³", of(&StackSubstance::cm));
    add(path + "xm", "m", of(&StackSubstance::xm));
    add(path + "cmu", "mg/m³", of(&StackSubstance::cmu));
    add(path + "xmu", "m", of(&StackSubstance::xmu));
    add(path + "limit", "mg/m³", of(&StackSubstance::pdk));
  }
  return columns;
}

// The first call builds the table; C++ makes that initialization happen once even when threads
// arrive together, and afterwards it is only read.
const std::vector<WorkbookColumn>& case_columns() {
  static const std::vector<WorkbookColumn> columns = make_case_columns();
  return columns;
}

// A column of the sheet "profiles": its header (the JSON key it copies under
// dispersion.profiles, or the stack's substance under dispersion.mrr2017,
// with ", UNIT" after it) and its cell at the i-th point.
struct ProfileColumn {
  std::string name;
  std::string_view unit;
  // The index must be below rows.profile.size(): the profile columns read the point unchecked.
  std::function<WorkbookCell(const WorkbookRows&, std::size_t)> cell;
};

// The columns of the sheet "profiles" in their order, one row per column.
std::vector<ProfileColumn> make_profile_columns() {
  std::vector<ProfileColumn> columns;
  const auto add = [&](std::string name, std::string_view unit,
                       std::function<WorkbookCell(const WorkbookRows&, std::size_t)> cell) {
    columns.push_back({std::move(name), unit, std::move(cell)});
  };
  // The case number and name are repeated at each point, which tells the cases apart within the
  // one sheet.
  add("case", kNoUnit,
      [](const WorkbookRows& rows, std::size_t) { return WorkbookCell(static_cast<double>(rows.number)); });
  add("name", kNoUnit, [](const WorkbookRows& rows, std::size_t) { return WorkbookCell(rows.name); });
  // Points count from 1, so index 0 is shown as 1.
  add("point", kNoUnit, [](const WorkbookRows&, std::size_t i) { return WorkbookCell(static_cast<double>(i + 1)); });
  // WorkbookRows::profile's values in its order: along.x, Cx, Cxu; across.y, Cy, Cyu.
  constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kProfile = {
      {{"x", "m"}, {"Cx", "mg/m³"}, {"Cxu", "mg/m³"}, {"y", "m"}, {"Cy", "mg/m³"}, {"Cyu", "mg/m³"}}};
  // v picks both the header and the array element, so this table and the push_back in
  // workbook_rows must list the six values alike.
  for (std::size_t v = 0; v < kProfile.size(); ++v)
    add(std::string(kProfile[v].first), kProfile[v].second,
        [v](const WorkbookRows& rows, std::size_t i) { return number(rows.profile[i][v]); });
  const std::vector<std::string> codes = mrr_codes();
  for (std::size_t j = 0; j < codes.size(); ++j)
    add("mrr2017." + codes[j], "mg/m³", [j](const WorkbookRows& rows, std::size_t i) {
      return i < rows.mrr_profile.size() ? number(rows.mrr_profile[i][j]) : kBlank;
    });
  return columns;
}

const std::vector<ProfileColumn>& profile_columns() {
  static const std::vector<ProfileColumn> columns = make_profile_columns();
  return columns;
}

}  // namespace

// The summary has one cell per column even for a refused case. Without a dispersion the profile
// stays empty, and the case then adds no rows to the second sheet.
WorkbookRows workbook_rows(const Case& c, int number, const CaseRun& run) {
  WorkbookRows out;
  const CaseValues values = case_values(c, number, run);
  out.summary.reserve(case_columns().size());
  for (const WorkbookColumn& column : case_columns()) out.summary.push_back(column.cell(values));
  // Number and name are set here alone because only the profile columns read them; the summary
  // already holds its own.
  if (run.dispersion) {
    const DispersionResults& res = *run.dispersion;
    out.number = number;
    out.name = c.name;
    out.profile.reserve(res.x.size());
    for (std::size_t i = 0; i < res.x.size(); ++i)
      out.profile.push_back({res.x[i], profile_mg(res.cx[i]), profile_mg(res.cxu[i]), res.y[i], profile_mg(res.cy[i]),
                             profile_mg(res.cyu[i])});
    // case_values sets `stack` under the same condition as this branch, so the dereference holds.
    const std::vector<StackSubstance>& substances = values.stack->substances;
    for (std::size_t i = 0; i < res.x.size(); ++i) {
      // Starts as zeros, and the loop stops at the shorter of the two lists. along[i] is valid
      // because the model was made for these same x points.
      std::array<double, 3> along{};
      for (std::size_t k = 0; k < along.size() && k < substances.size(); ++k) along[k] = substances[k].along[i];
      out.mrr_profile.push_back(along);
    }
  }
  return out;
}

// path_ is declared before temporary_ and so is initialized first, which the second initializer
// relies on. The temporary name stays in the same directory, so the final rename does not cross
// file systems; the process number keeps runs apart: results.xlsx becomes results.xlsx.tmp-4321.
BatchWorkbook::BatchWorkbook(std::filesystem::path path)
    : path_(std::move(path)), temporary_(path_.string() + ".tmp-" + std::to_string(::getpid())) {
  WorkbookSheet cases{"cases", {}};
  for (const WorkbookColumn& column : case_columns()) cases.header.push_back(titled(column.path, column.unit));
  WorkbookSheet profiles{"profiles", {}};
  for (const ProfileColumn& column : profile_columns()) profiles.header.push_back(titled(column.name, column.unit));
  // The order of the sheets fixes the indexes add() writes to: 0 for cases, 1 for profiles.
  Result<WorkbookWriter> writer = WorkbookWriter::create(temporary_.string(), {cases, profiles});
  if (writer)
    writer_.emplace(std::move(*writer));
  else
    failure_ = Failure{writer.error()};
}

void BatchWorkbook::add(const WorkbookRows& rows) {
  // Also covers a workbook that could not be created, where writer_ is empty.
  if (failure_) return;
  Result<void> added = writer_->add_row(0, rows.summary);
  const std::vector<ProfileColumn>& columns = profile_columns();
  // One buffer serves all points; each pass overwrites every cell.
  std::vector<WorkbookCell> point(columns.size());
  // `added` in the condition ends the loop at the first row that is not written.
  for (std::size_t i = 0; added && i < rows.profile.size(); ++i) {
    for (std::size_t k = 0; k < columns.size(); ++k) point[k] = columns[k].cell(rows, i);
    added = writer_->add_row(1, point);
  }
  if (!added) failure_ = Failure{added.error()};
}

// Call it once, after the last add(): the writer is gone afterwards.
Result<void> BatchWorkbook::finish() {
  std::error_code ec;
  if (writer_) {
    // The writer is closed even after an earlier failure, so the file is released before it is
    // renamed or removed. The earlier failure takes precedence over one from closing.
    const Result<void> closed = writer_->close();
    writer_.reset();
    if (!closed && !failure_) failure_ = Failure{closed.error()};
  }
  if (!failure_) {
    // The finished file replaces an older one of that name in one step; until then the older one
    // is untouched.
    std::filesystem::rename(temporary_, path_, ec);
    if (!ec) return {};
    failure_ = Failure{path_.string() + ": cannot write the workbook: " + ec.message()};
  }
  // Reached only with failure_ set. An error of the removal itself is ignored, so the caller gets
  // the cause.
  std::filesystem::remove(temporary_, ec);
  return *failure_;
}

}  // namespace km
