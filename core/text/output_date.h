// The date the outputs hold, in the texts they print and keep it as. With
// SOURCE_DATE_EPOCH (seconds since 1970 in UTC, as reproducible-build tools
// set it) every printed date is that one, so the same run gives the same
// bytes; the clock is read where the program starts a run
// (platform/today.h), never here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace km {

struct OutputDate {
  int year = 1970, month = 1, day = 1;  // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0;
};

// SOURCE_DATE_EPOCH's value as seconds: decimal digits only, at most year
// 9999; anything else is none (and the clock is used).
std::optional<std::int64_t> source_date_seconds(const char* value);

// The UTC date and time `seconds` after 1970-01-01 00:00.
OutputDate utc_date(std::int64_t seconds);

// "25.12.2026", as documents and maps print it.
std::string day_text(const OutputDate& date);
// "25.12.2026 09:40", the documents' title block.
std::string day_and_time_text(const OutputDate& date);
// "2026-12-25", as the GeoPackage keeps it.
std::string iso_day_text(const OutputDate& date);
// "2026-12-25T09:40:00Z", a PDF's creation date.
std::string iso_instant_text(const OutputDate& date);

}  // namespace km
