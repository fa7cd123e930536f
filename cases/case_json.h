// A case's inputs and results as one JSON object (one line of JSON Lines);
// the names and units are those of the field tables and result_rows.h, the
// layout is described in docs/json.md. run_case refuses a result that is not
// a finite number, so every number here is one.
#pragma once

#include <string>

#include "cases/case_run.h"
#include "cases/case_set.h"

namespace km {

// `number` counts the cases of the file from 1. Ends without a line feed.
std::string case_json_line(const Case& c, int number, const CaseRun& run);
// The same appended to `line`.
void append_case_json_line(std::string& line, const Case& c, int number, const CaseRun& run);

}  // namespace km
