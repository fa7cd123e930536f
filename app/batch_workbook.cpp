/*
 * Turns one computed case into a flat row of cells and streams such rows into a workbook of two
 * sheets. The cells carry no column names: workbook_rows must append them in exactly the order in
 * which each_column yields the headers, and a part without a result is filled with as many blanks
 * as it has columns. BatchWorkbook opens a temporary file with both header rows, add appends to
 * it, and finish closes and renames it. The first failure is kept in failure_, stops the later
 * adds and is what finish returns.
 */
#include "app/batch_workbook.h"

#include <unistd.h>

#include "core/results/result_rows.h"

namespace km {
namespace {

constexpr std::string_view kNoUnit = "";

std::string titled(std::string_view path, std::string_view unit) {
  return unit.empty() ? std::string(path) : std::string(path) + ", " + std::string(unit);
}

// The columns of the sheet "cases", each with the case's cell.
template <class Visit>
void each_column(Visit visit) {
  visit("case", kNoUnit);
  visit("name", kNoUnit);
  visit("status", kNoUnit);
  visit("reason", kNoUnit);
  visit("emission.method", kNoUnit);
  for (const EmissionField& row : kEmissionFields) visit("emission.inputs." + std::string(row.key), row.unit);
  for (const auto& row : kEmissionResultRows) visit("emission.results." + std::string(row.key), row.unit);
  for (const auto& row : kVtiCoefficientRows) visit("emission.coefficients." + std::string(row.key), kNoUnit);
  for (const auto& row : kRichterCoefficientRows) visit("emission.coefficients." + std::string(row.key), kNoUnit);
  for (const Substance& s : kSubstances) visit("emission.ground_level." + std::string(s.key), "mg/m³");
  for (const Substance& s : kSubstances) visit("emission.limit." + std::string(s.key), "mg/m³");
  for (const Substance& s : kSubstances) visit("emission.toxicity_percent." + std::string(s.key), "%");
  for (const DispersionField& row : kDispersionFields) visit("dispersion.inputs." + std::string(row.key), row.unit);
  for (const auto& row : kDispersionResultRows) visit("dispersion.results." + std::string(row.key), row.unit);
}

}  // namespace

WorkbookRows workbook_rows(const Case& c, int number, const CaseRun& run) {
  WorkbookRows out;
  auto& cells = out.summary;
  // Empty cells rather than zeros, so a missing result can't be read as a computed 0.
  const auto blank = [&](std::size_t n) { cells.insert(cells.end(), n, std::monostate{}); };
  const auto put = [&](float v) { cells.emplace_back(std::in_place_type<double>, v); };
  cells.emplace_back(static_cast<double>(number));
  cells.emplace_back(c.name);
  cells.emplace_back(std::string(run.refusals.empty() ? "ok" : "refused"));
  std::string reasons;
  for (const Refusal& r : run.refusals)
    reasons += (reasons.empty() ? "" : "; ") + r.calculation + ": " + r.key + ": " + r.reason;
  cells.emplace_back(std::move(reasons));

  // The columns of both methods count here, since the header has both whichever one a case uses.
  const std::size_t coefficient_columns = kVtiCoefficientRows.size() + kRichterCoefficientRows.size();
  // Inputs can be present while the calculation was refused: the row then shows them beside an
  // empty method cell.
  if (run.emission_inputs) {
    if (run.emission)
      cells.emplace_back(std::in_place_type<std::string>, run.emission->metod == 1 ? "VTI" : "Richter");
    else
      blank(1);
    for (const EmissionField& row : kEmissionFields) put(row.get(*run.emission_inputs));
  } else {
    // The extra 1 is the column emission.method, which precedes the inputs.
    blank(1 + kEmissionFields.size());
  }
  if (run.emission) {
    const EmissionResults& res = *run.emission;
    const SubstanceLimits limits = c.limits.value_or(program_limits());
    for (const auto& row : kEmissionResultRows) put(res.*row.member);
    // Only the coefficients of the method used are written. With metod 1 the VTI columns get
    // values and each Richter column one blank; any other metod does the reverse.
    for (const auto& row : kVtiCoefficientRows) res.metod == 1 ? put(res.vti.*row.member) : blank(1);
    for (const auto& row : kRichterCoefficientRows) res.metod != 1 ? put(res.richter.*row.member) : blank(1);
    for (const Substance& s : kSubstances) put(res.ground.*s.ground);
    for (float limit : limits.values) put(limit);
    for (float share : res.ground.Ci) put(share);
  } else {
    // The factor 3 stands for the ground levels, the limits and the percentages, one column per
    // substance in each group.
    blank(kEmissionResultRows.size() + coefficient_columns + 3 * kSubstanceCount);
  }
  if (run.dispersion_inputs)
    for (const DispersionField& row : kDispersionFields) put(row.get(*run.dispersion_inputs));
  else
    blank(kDispersionFields.size());
  // Number, name and profile are set only here, so a case without a dispersion result adds a row
  // to "cases" and none to "profiles".
  if (run.dispersion) {
    const DispersionResults& res = *run.dispersion;
    for (const auto& row : kDispersionResultRows) put(res.*row.member);
    out.number = number;
    out.name = c.name;
    out.profile.reserve(res.x.size());
    for (std::size_t i = 0; i < res.x.size(); ++i)
      out.profile.push_back({res.x[i], profile_mg(res.cx[i]), profile_mg(res.cxu[i]), res.y[i], profile_mg(res.cy[i]),
                             profile_mg(res.cyu[i])});
  } else {
    blank(kDispersionResultRows.size());
  }
  return out;
}

// The temporary file lies in the directory of the final one, because a rename can't cross file
// systems; the process number keeps two runs writing there apart, as in results.xlsx.tmp-1234.
BatchWorkbook::BatchWorkbook(std::filesystem::path path)
    : path_(std::move(path)), temporary_(path_.string() + ".tmp-" + std::to_string(::getpid())) {
  WorkbookSheet cases{"cases", {}};
  each_column([&](const std::string& column, std::string_view unit) { cases.header.push_back(titled(column, unit)); });
  const WorkbookSheet profiles{
      "profiles", {"case", "name", "point", "x, m", "Cx, mg/m³", "Cxu, mg/m³", "y, m", "Cy, mg/m³", "Cyu, mg/m³"}};
  // The order of the sheets fixes the indexes that add uses: 0 is "cases", 1 is "profiles". A
  // constructor can't return the failure, so it waits in failure_ for finish.
  Result<WorkbookWriter> writer = WorkbookWriter::create(temporary_.string(), {cases, profiles});
  if (writer)
    writer_.emplace(std::move(*writer));
  else
    failure_ = Failure{writer.error()};
}

void BatchWorkbook::add(const WorkbookRows& rows) {
  if (failure_) return;
  Result<void> added = writer_->add_row(0, rows.summary);
  // One row buffer serves all points: cells 0 and 1 stay the same for the case, cell 2 counts
  // points from 1, and cells 3 to 8 take the six profile values.
  std::vector<WorkbookCell> point(9);
  point[0] = static_cast<double>(rows.number);
  point[1] = rows.name;
  for (std::size_t i = 0; added && i < rows.profile.size(); ++i) {
    point[2] = static_cast<double>(i + 1);
    for (std::size_t v = 0; v < 6; ++v) point[3 + v] = static_cast<double>(rows.profile[i][v]);
    added = writer_->add_row(1, point);
  }
  if (!added) failure_ = Failure{added.error()};
}

Result<void> BatchWorkbook::finish() {
  std::error_code ec;
  if (writer_) {
    const Result<void> closed = writer_->close();
    writer_.reset();
    // A failure from an earlier add is the cause and is kept over the one from closing.
    if (!closed && !failure_) failure_ = Failure{closed.error()};
  }
  // The final name is touched only after everything was written and closed, so a failed run leaves
  // an earlier workbook as it was.
  if (!failure_) {
    std::filesystem::rename(temporary_, path_, ec);
    if (!ec) return {};
    failure_ = Failure{path_.string() + ": cannot write the workbook: " + ec.message()};
  }
  // The result of the removal is not looked at: the failure worth reporting is the earlier one,
  // and the temporary file may not exist.
  std::filesystem::remove(temporary_, ec);
  return *failure_;
}

}  // namespace km
