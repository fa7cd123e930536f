// The documents of `karmitas run ... --documents` and of the forms
// (`karmitas --documents`): each completed calculation's HTML and PDF.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cases/case_run.h"
#include "documents/calculation_files.h"
#include "platform/machine.h"

namespace km {

// The title block's facts besides the calculation: the case's name, the
// date with the time of day (`clock`, else the local time), the version.
DocumentInfo document_info(std::string case_name, std::optional<TimeOfDay> clock);

// The files of each calculation of `run` that has a result.
Result<std::vector<DocumentFile>> case_documents(const Case& c, const CaseRun& run, const DocumentInfo& info);

}  // namespace km
