#include "app/batch_documents.h"

#include <cstdio>
#include <ctime>

namespace km {

DocumentInfo document_info(std::string case_name, std::optional<TimeOfDay> clock) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int hour = clock ? clock->hour : local.tm_hour, minute = clock ? clock->minute : local.tm_min;
  char text[64];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                hour, minute);
  return {std::move(case_name), text, KARMITAS_VERSION};
}

Result<std::vector<DocumentFile>> case_documents(const Case& c, const CaseRun& run, const DocumentInfo& info) {
  const Limits limits = c.limits.value_or(program_limits());
  std::vector<DocumentFile> files;
  const auto add = [&](Result<std::vector<DocumentFile>> made) -> Result<void> {
    if (!made) return Failure{made.error()};
    for (DocumentFile& f : *made) files.push_back(std::move(f));
    return {};
  };
  if (run.emission) {
    if (Result<void> added = add(document_files(emission_document(info, *run.emission_inputs, *run.emission, limits),
                                                kEmissionDocumentStem));
        !added)
      return Failure{added.error()};
  }
  if (run.dispersion) {
    const Document d =
        dispersion_document(info, *run.dispersion_inputs, *run.dispersion, limits, c.emission.has_value());
    if (Result<void> added = add(document_files(d, kDispersionDocumentStem)); !added) return Failure{added.error()};
  }
  return files;
}

}  // namespace km
