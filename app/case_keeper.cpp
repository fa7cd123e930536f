#include "app/case_keeper.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cases/case_reader.h"
#include "cases/case_writer.h"
#include "cases/limits_text.h"
#include "core/text/cp866.h"
#include "platform/report_file.h"
#include "shell/report_notice.h"

namespace km {
namespace {

// The forms' memory of one calculation: the page fields in the order of the
// field table, and the dispersion rates (their own form, without flags).
template <class Row, std::size_t N, class Visit>
void for_each_stored(const std::array<Row, N>& rows, const Visit& visit) {
  for (std::size_t k = 0; k < N; ++k) visit(k, rows[k]);
}

void fill(const EmissionCase& c, ProgramState& state) {
  for_each_stored(kEmissionFields, [&](std::size_t k, const EmissionField& row) {
    if (!c.has(k)) return;
    // Accepted once: the value column shows it and Enter or Down keeps it.
    state.emission_fields[k] = StoredField{row.get(c.values), 0, 1};
  });
}

void fill(const DispersionCase& c, ProgramState& state) {
  std::size_t rate = 0, page = 0;
  for_each_stored(kDispersionFields, [&](std::size_t k, const DispersionField& row) {
    const bool is_rate = is_emission_rate(row);
    StoredField& stored = is_rate ? state.dispersion_rates[rate++] : state.dispersion_fields[page++];
    if (!c.has(k)) return;
    stored = StoredField{row.get(c.values), 0, static_cast<std::int16_t>(is_rate ? 0 : 1)};
  });
}

EmissionCase emission_of(const ProgramState& state) {
  EmissionCase c;
  for_each_stored(kEmissionFields, [&](std::size_t k, const EmissionField& row) {
    const StoredField& stored = state.emission_fields[k];
    row.set(c.values, stored.value);
    c.given[k] = stored.ever_accepted != 0;
  });
  return c;
}

DispersionCase dispersion_of(const ProgramState& state) {
  DispersionCase c;
  std::size_t rate = 0, page = 0;
  for_each_stored(kDispersionFields, [&](std::size_t k, const DispersionField& row) {
    const bool is_rate = is_emission_rate(row);
    const StoredField& stored = is_rate ? state.dispersion_rates[rate++] : state.dispersion_fields[page++];
    row.set(c.values, stored.value);
    // The rates have no flags; a typed rate is never 0 (a typed 0 is 1.0e-10).
    c.given[k] = is_rate ? stored.value != 0 : stored.ever_accepted != 0;
  });
  return c;
}

}  // namespace

Result<CaseKeeper> CaseKeeper::open(const std::string& path, ProgramState& state) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return CaseKeeper(path);
  KM_TRY_ASSIGN(set, read_case_file(path, KeysNeeded::Any));
  if (set.listed)
    return Failure{path + ": --case takes a file of one case ([emission], [dispersion]), not [[case]] entries"};
  const Case& c = set.cases.front();
  if (c.emission) fill(*c.emission, state);
  if (c.dispersion) fill(*c.dispersion, state);
  state.forms_filled = true;
  return CaseKeeper(path, c.limits);
}

Result<void> CaseKeeper::keep(const ProgramState& state) const {
  // The file as it is now keeps the user's comments, blank lines and order;
  // only its values change and missing keys are added.
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) {
    std::ifstream in(path_, std::ios::binary);
    const std::string old_text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return Failure{path_ + ": cannot read it again"};
    // Changed meanwhile into something that is no longer a case file of one
    // case: it stays as it is.
    KM_TRY_ASSIGN(still, parse_case_text(old_text, path_, KeysNeeded::Any));
    if (still.listed) return Failure{path_ + ": it now holds [[case]] entries"};
    KM_TRY_ASSIGN(text,
                  prefixed(path_ + ": ", updated_case_file_text(old_text, emission_of(state), dispersion_of(state))));
    return replace_report_file(path_, text);
  }
  const std::string text =
      case_file_text(emission_of(state), dispersion_of(state),
                     "КАРМИТАС case file, kept by the forms (karmitas --case FILE): each value as last\n"
                     "accepted, written back after every calculation and when Esc ends the program;\n"
                     "comments and blank lines you add stay.") +
      (limits_ ? limits_text(*limits_, false) : std::string());
  return replace_report_file(path_, text);
}

void CaseKeeper::keep_on_screen(App& app) const {
  if (!keep(app.state)) report_not_written(app, to_cp866(std::filesystem::path(path_).filename().string()));
}

}  // namespace km
