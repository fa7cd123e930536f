// Today as the outputs print it: SOURCE_DATE_EPOCH's date (UTC) when it is
// set, so that two runs of the same input give the same bytes; else the
// local clock's. Read once per run and handed to every writer.
#pragma once

#include <string>

#include "core/text/output_date.h"

namespace km {

OutputDate today();

// "25.12.2026": the date documents, maps and tables print.
inline std::string today_text() { return day_text(today()); }

}  // namespace km
