/*
 * Turns the results of one case into files held in memory: a calculation with a result becomes a
 * document, then that document's files, gathered in one list with emission ahead of dispersion.
 */
#include "app/batch_documents.h"

namespace km {

Result<std::vector<OutputFile>> case_documents(const Case& c, const CaseRun& run, const DocumentInfo& info) {
  const SubstanceLimits limits = c.limits.value_or(program_limits());
  std::vector<OutputFile> files;
  // The first failure ends the whole function, so a caller gets the complete list or none.
  const auto add = [&](Result<std::vector<OutputFile>> made) -> Result<void> {
    KM_TRY_ASSIGN(made_files, std::move(made));
    for (OutputFile& f : made_files) files.push_back(std::move(f));
    return {};
  };
  if (run.emission) {
    KM_TRY(add(document_files(emission_document(info, *run.emission_inputs, *run.emission, limits, c.emission_options),
                              kEmissionDocumentStem)));
  }
  if (run.dispersion) {
    const Document d = dispersion_document(info, *run.dispersion_inputs, *run.dispersion, limits,
                                           c.emission.has_value(), c.emission_options);
    KM_TRY(add(document_files(d, kDispersionDocumentStem)));
  }
  return files;
}

}  // namespace km
