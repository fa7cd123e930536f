// `karmitas --documents` (and the browser page): after each calculation of
// the forms, its document beside its report in the current directory:
// vybros.html, rasseiv.html, and the PDFs and Word files where their
// writers are given (the browser build has none).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/documents/document.h"
#include "core/emission/corrected_emission.h"
#include "core/result.h"
#include "core/results/limits.h"
#include "platform/machine.h"
#include "shell/app.h"

namespace km {

// The title block's facts besides the calculation: the case's name, the
// date with the time of day (`clock`, else the local time), the version.
DocumentInfo document_info(std::string case_name, std::optional<TimeOfDay> clock);

// The bytes of a document's file in one format (PDF, Word).
using DocumentWriter = std::function<Result<std::string>(const Document&)>;

// The follow-ups that write the documents; a file that cannot be written
// shows the status-bar notice of an unwritten report.
ReportFollowUps form_documents(std::string case_name, SubstanceLimits limits, EmissionOptions options,
                               DocumentWriter pdf, DocumentWriter docx = nullptr);

// The forms' documents named after the case file (--case), with its
// [limits] and its emission table's optional keys when it has them; a file
// not yet made: the program's limits and the usual shares.
ReportFollowUps case_file_documents(const std::optional<std::string>& case_file, DocumentWriter pdf,
                                    DocumentWriter docx = nullptr);

}  // namespace km
