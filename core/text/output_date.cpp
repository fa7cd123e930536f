/*
 * Parses a count of seconds, turns it into a UTC calendar date and formats that date.
 * source_date_seconds yields the count or nullopt, utc_date splits a count into an OutputDate, and
 * the text functions print its fields as they stand, with no range check or zone conversion.
 */
#include "core/text/output_date.h"

#include <cstdio>

namespace km {

// 9999-12-31T23:59:59Z.
constexpr std::int64_t kLastSecond = 253402300799;

std::optional<std::int64_t> source_date_seconds(const char* value) {
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::int64_t seconds = 0;
  for (const char* c = value; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return std::nullopt;
    seconds = seconds * 10 + (*c - '0');
    // Checked after each digit, so seconds is within the limit before the next multiplication by
    // 10 and a long run of digits cannot overflow.
    if (seconds > kLastSecond) return std::nullopt;
  }
  return seconds;
}

OutputDate utc_date(std::int64_t seconds) {
  // Days to the civil date (H. Hinnant's days_from_civil inverted), seconds >= 0.
  const std::int64_t days = seconds / 86400, in_day = seconds % 86400;
  // Years are counted from 1 March, so a leap day comes last. For seconds 0: z = 719468, era = 4,
  // doe = 135080, yoe = 369, doy = 306, mp = 10, hence 1 January.
  const std::int64_t z = days + 719468, era = z / 146097, doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
  OutputDate d;
  // January and February belong to the year begun the March before, hence the added 1: 369 + 1600
  // + 1 = 1970.
  d.year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  d.month = static_cast<int>(month), d.day = static_cast<int>(day);
  d.hour = static_cast<int>(in_day / 3600), d.minute = static_cast<int>(in_day / 60 % 60);
  d.second = static_cast<int>(in_day % 60);
  return d;
}

std::string day_text(const OutputDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day, date.month, date.year);
  return text;
}

std::string day_and_time_text(const OutputDate& date) {
  char text[48];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", date.day, date.month, date.year, date.hour, date.minute);
  return text;
}

std::string iso_day_text(const OutputDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string iso_instant_text(const OutputDate& date) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", date.year, date.month, date.day, date.hour,
                date.minute, date.second);
  return text;
}

}  // namespace km
