#include "app/batch_workbook.h"

#include <unistd.h>

#include <charconv>

#include "core/documents/stack_by_site_model.h"
#include "core/results/result_rows.h"

namespace km {
namespace {

constexpr std::string_view kNoUnit = "";

std::string titled(std::string_view path, std::string_view unit) {
  return unit.empty() ? std::string(path) : std::string(path) + ", " + std::string(unit);
}

// A number as typed: the shortest decimal that reads back to the stored
// float, as a double (4.6, not 4.599999904632568).
double as_typed(float v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  double out = v;
  std::from_chars(text, end, out);
  return out;
}

// The corrected rows' keys and which of them are assessed at ground level.
const std::vector<CorrectedSubstance>& corrected_layout() {
  static const std::vector<CorrectedSubstance> rows = corrected_substances(CorrectedEmission{}, program_limits());
  return rows;
}

// The codes of the stack's substances by МРР-2017, in their order.
std::vector<std::string> mrr_codes() {
  return {std::string(kNitrogenOxides[kNitrogenDioxide].code), std::string(kNitrogenOxides[kNitrogenMonoxide].code),
          std::string(kSulphurDioxideCode)};
}

constexpr std::string_view kCorrected = "emission.corrected.", kMrr = "dispersion.mrr2017.";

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
  visit(std::string(kCorrected) + "nox_to_no2", kNoUnit);
  visit(std::string(kCorrected) + "nox_to_no", kNoUnit);
  visit(std::string(kCorrected) + "hours", "h");
  for (const CorrectedSubstance& row : corrected_layout()) {
    const std::string path = std::string(kCorrected) + "substances." + std::string(row.key) + ".";
    visit(path + "rate", "g/s");
    visit(path + "tonnes_per_year", "t/year");
    visit(path + "flue_gas", "mg/m³");
    if (!row.limit) continue;
    visit(path + "ground_level", "mg/m³");
    visit(path + "limit", "mg/m³");
    visit(path + "toxicity_percent", "%");
  }
  for (const DispersionField& row : kDispersionFields) visit("dispersion.inputs." + std::string(row.key), row.unit);
  for (const auto& row : kDispersionResultRows) visit("dispersion.results." + std::string(row.key), row.unit);
  visit(std::string(kMrr) + "V1", "m³/s");
  visit(std::string(kMrr) + "um", "m/s");
  for (const std::string& code : mrr_codes()) {
    const std::string path = std::string(kMrr) + "substances." + code + ".";
    visit(path + "M", "g/s");
    visit(path + "cm", "mg/m³");
    visit(path + "xm", "m");
    visit(path + "cmu", "mg/m³");
    visit(path + "xmu", "m");
    visit(path + "limit", "mg/m³");
  }
}

// The number of columns `each_column` visits from the first with `prefix` on.
std::size_t columns_with(std::string_view prefix) {
  std::size_t n = 0;
  each_column([&](const std::string& column, std::string_view) { n += column.rfind(prefix, 0) == 0; });
  return n;
}

}  // namespace

WorkbookRows workbook_rows(const Case& c, int number, const CaseRun& run) {
  WorkbookRows out;
  auto& cells = out.summary;
  const auto blank = [&](std::size_t n) { cells.insert(cells.end(), n, std::monostate{}); };
  const auto put = [&](float v) { cells.emplace_back(std::in_place_type<double>, as_typed(v)); };
  const auto put_double = [&](double v) {
    cells.emplace_back(std::in_place_type<double>, as_typed(static_cast<float>(v)));
  };
  // A decimal field's typed 0 is held as 1.0e-10: the cell shows the 0 typed.
  const auto put_input = [&](const auto& row, const auto& in) {
    const float v = row.get(in);
    put(row.editor == EditorKind::Decimal && v == 1.0e-10f ? 0.0f : v);
  };
  cells.emplace_back(static_cast<double>(number));
  cells.emplace_back(c.name);
  cells.emplace_back(std::string(run.refusals.empty() ? "ok" : "refused"));
  std::string reasons;
  for (const Refusal& r : run.refusals)
    reasons += (reasons.empty() ? "" : "; ") + r.calculation + ": " + r.key + ": " + r.reason;
  cells.emplace_back(std::move(reasons));

  const std::size_t coefficient_columns = kVtiCoefficientRows.size() + kRichterCoefficientRows.size();
  if (run.emission_inputs) {
    if (run.emission)
      cells.emplace_back(std::in_place_type<std::string>, run.emission->metod == 1 ? "VTI" : "Richter");
    else
      blank(1);
    for (const EmissionField& row : kEmissionFields) put_input(row, *run.emission_inputs);
  } else {
    blank(1 + kEmissionFields.size());
  }
  if (run.emission) {
    const EmissionResults& res = *run.emission;
    const SubstanceLimits limits = c.limits.value_or(program_limits());
    for (const auto& row : kEmissionResultRows) put(res.*row.member);
    for (const auto& row : kVtiCoefficientRows) res.metod == 1 ? put(res.vti.*row.member) : blank(1);
    for (const auto& row : kRichterCoefficientRows) res.metod != 1 ? put(res.richter.*row.member) : blank(1);
    for (const Substance& s : kSubstances) put(res.ground.*s.ground);
    for (float limit : limits.values) put(limit);
    for (float share : res.ground.Ci) put(share);
  } else {
    blank(kEmissionResultRows.size() + coefficient_columns + 3 * kSubstanceCount);
  }
  if (run.emission) {
    const EmissionOptions& options = c.emission_options;
    const CorrectedEmission corrected = corrected_emission(*run.emission_inputs, *run.emission, options);
    put_double(options.nox_to_no2);
    put_double(options.nox_to_no);
    options.hours ? put_double(*options.hours) : blank(1);
    for (const CorrectedSubstance& row : corrected_substances(corrected, c.limits.value_or(program_limits()))) {
      put_double(row.rate);
      options.hours ? put_double(tonnes_per_year(row.rate, *options.hours)) : blank(1);
      put_double(row.flue_gas);
      if (!row.limit) continue;
      put_double(row.ground);
      put_double(*row.limit);
      put_double(row.toxicity_percent);
    }
  } else {
    blank(columns_with(kCorrected));
  }
  if (run.dispersion_inputs)
    for (const DispersionField& row : kDispersionFields) put_input(row, *run.dispersion_inputs);
  else
    blank(kDispersionFields.size());
  if (run.dispersion) {
    const DispersionResults& res = *run.dispersion;
    for (const auto& row : kDispersionResultRows) put(res.*row.member);
    const StackBySiteModel m =
        stack_by_site_model(*run.dispersion_inputs, res.x, c.limits.value_or(program_limits()), c.emission_options);
    put_double(m.stack.V1);
    put_double(m.stack.um);
    for (const StackSubstance& sub : m.substances)
      for (double v : {sub.M, sub.cm, sub.xm, sub.cmu, sub.xmu, sub.pdk}) put_double(v);
    out.number = number;
    out.name = c.name;
    out.profile.reserve(res.x.size());
    for (std::size_t i = 0; i < res.x.size(); ++i)
      out.profile.push_back({res.x[i], profile_mg(res.cx[i]), profile_mg(res.cxu[i]), res.y[i], profile_mg(res.cy[i]),
                             profile_mg(res.cyu[i])});
    for (std::size_t i = 0; i < res.x.size(); ++i) {
      std::array<double, 3> along{};
      for (std::size_t k = 0; k < along.size() && k < m.substances.size(); ++k) along[k] = m.substances[k].along[i];
      out.mrr_profile.push_back(along);
    }
  } else {
    blank(kDispersionResultRows.size() + columns_with(kMrr));
  }
  return out;
}

BatchWorkbook::BatchWorkbook(std::filesystem::path path)
    : path_(std::move(path)), temporary_(path_.string() + ".tmp-" + std::to_string(::getpid())) {
  WorkbookSheet cases{"cases", {}};
  each_column([&](const std::string& column, std::string_view unit) { cases.header.push_back(titled(column, unit)); });
  WorkbookSheet profiles{
      "profiles", {"case", "name", "point", "x, m", "Cx, mg/m³", "Cxu, mg/m³", "y, m", "Cy, mg/m³", "Cyu, mg/m³"}};
  for (const std::string& code : mrr_codes()) profiles.header.push_back("mrr2017." + code + ", mg/m³");
  Result<WorkbookWriter> writer = WorkbookWriter::create(temporary_.string(), {cases, profiles});
  if (writer)
    writer_.emplace(std::move(*writer));
  else
    failure_ = Failure{writer.error()};
}

void BatchWorkbook::add(const WorkbookRows& rows) {
  if (failure_) return;
  Result<void> added = writer_->add_row(0, rows.summary);
  std::vector<WorkbookCell> point(12);
  point[0] = static_cast<double>(rows.number);
  point[1] = rows.name;
  for (std::size_t i = 0; added && i < rows.profile.size(); ++i) {
    point[2] = static_cast<double>(i + 1);
    for (std::size_t v = 0; v < 6; ++v) point[3 + v] = as_typed(rows.profile[i][v]);
    for (std::size_t v = 0; v < 3 && i < rows.mrr_profile.size(); ++v)
      point[9 + v] = as_typed(static_cast<float>(rows.mrr_profile[i][v]));
    added = writer_->add_row(1, point);
  }
  if (!added) failure_ = Failure{added.error()};
}

Result<void> BatchWorkbook::finish() {
  std::error_code ec;
  if (writer_) {
    const Result<void> closed = writer_->close();
    writer_.reset();
    if (!closed && !failure_) failure_ = Failure{closed.error()};
  }
  if (!failure_) {
    std::filesystem::rename(temporary_, path_, ec);
    if (!ec) return {};
    failure_ = Failure{path_.string() + ": cannot write the workbook: " + ec.message()};
  }
  std::filesystem::remove(temporary_, ec);
  return *failure_;
}

}  // namespace km
