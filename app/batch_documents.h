// The documents of `karmitas run ... --documents` and of the forms
// (`karmitas --documents`): each completed calculation's HTML and PDF.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/form_documents.h"
#include "cases/case_run.h"
#include "documents/calculation_files.h"

namespace km {

// The files of each calculation of `run` that has a result.
Result<std::vector<OutputFile>> case_documents(const Case& c, const CaseRun& run, const DocumentInfo& info);

}  // namespace km
