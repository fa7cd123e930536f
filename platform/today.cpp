/*
 * Fills one OutputDate from the first source that works: the fixed time, the clock in local time,
 * then the clock in UTC.
 */
#include "platform/today.h"

#include <cstdlib>
#include <ctime>

namespace km {

OutputDate today() {
  if (const std::optional<std::int64_t> fixed = source_date_seconds(std::getenv("SOURCE_DATE_EPOCH")))
    return utc_date(*fixed);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return utc_date(static_cast<std::int64_t>(now));
  OutputDate d;
  // tm counts years from 1900 and months from 0.
  d.year = local.tm_year + 1900, d.month = local.tm_mon + 1, d.day = local.tm_mday;
  d.hour = local.tm_hour, d.minute = local.tm_min, d.second = local.tm_sec;
  return d;
}

}  // namespace km
