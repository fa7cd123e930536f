/*
 * Turns a finished calculation on the forms into files: an HTML page, then a PDF and a Word file
 * where a writer is given. The name, limits and options are settled once, when the follow-ups are
 * built, and captured in two callbacks. Each callback stamps the date and time when it runs,
 * builds its document and hands it on to be written.
 */
#include "app/form_documents.h"

#include <filesystem>

#include "cases/case_reader.h"
#include "core/documents/calculation_documents.h"
#include "core/documents/html_document.h"
#include "core/text/cp866.h"
#include "platform/report_file.h"
#include "platform/today.h"
#include "shell/report_notice.h"

namespace km {
namespace {

void write_documents(App& app, const Document& d, const std::string& stem, const DocumentWriter& pdf,
                     const DocumentWriter& docx) {
  const std::string html = stem + ".html";
  if (!replace_report_file(html, html_document(d))) report_not_written(app, to_cp866(html));
  // The pairs hold pointers, so the writers are not copied. A failed format raises its notice
  // without leaving the loop.
  for (const auto& [extension, writer] : {std::pair{".pdf", &pdf}, std::pair{".docx", &docx}}) {
    // An empty std::function, such as the default `docx`, would throw std::bad_function_call if
    // called.
    if (!*writer) continue;
    const std::string name = stem + extension;
    const Result<std::string> bytes = (*writer)(d);
    if (!bytes || !replace_report_file(name, *bytes)) report_not_written(app, to_cp866(name));
  }
}

}  // namespace

DocumentInfo document_info(std::string case_name, std::optional<TimeOfDay> clock) {
  OutputDate now = today();
  // Only the time is replaced: a clock of 09:30 still goes with today's date.
  if (clock) now.hour = clock->hour, now.minute = clock->minute;
  return {std::move(case_name), day_and_time_text(now), KARMITAS_VERSION};
}

ReportFollowUps form_documents(std::string case_name, SubstanceLimits limits, EmissionOptions options,
                               DocumentWriter pdf, DocumentWriter docx) {
  ReportFollowUps follow;
  // Captured by value, because the callbacks outlive this call and its parameters.
  follow.emission = [=](App& app, const EmissionInputs& in, const EmissionResults& res) {
    const DocumentInfo info = document_info(case_name, app.io.time_of_day());
    write_documents(app, emission_document(info, in, res, limits, options), kEmissionDocumentStem, pdf, docx);
  };
  follow.dispersion = [=](App& app, const DispersionInputs& in, const DispersionResults& res) {
    const DocumentInfo info = document_info(case_name, app.io.time_of_day());
    // emission_done is read when the callback runs, so it reflects the state at that moment.
    write_documents(app, dispersion_document(info, in, res, limits, app.state.emission_done != 0, options),
                    kDispersionDocumentStem, pdf, docx);
  };
  return follow;
}

ReportFollowUps case_file_documents(const std::optional<std::string>& case_file, DocumentWriter pdf,
                                    DocumentWriter docx) {
  std::string name = "расчет без файла случая";
  SubstanceLimits limits = program_limits();
  EmissionOptions options;
  if (case_file) {
    // Only the last extension goes: "dir/plant.v2.toml" gives "plant.v2".
    name = std::filesystem::path(*case_file).stem().string();
    // Only the first case counts; a failed read or an empty set keeps the defaults above.
    if (const Result<CaseSet> set = read_case_file(*case_file, KeysNeeded::Any); set && !set->cases.empty()) {
      limits = set->cases.front().limits.value_or(program_limits());
      options = set->cases.front().emission_options;
    }
  }
  return form_documents(std::move(name), limits, options, std::move(pdf), std::move(docx));
}

}  // namespace km
