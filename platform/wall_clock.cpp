/*
 * Converts the system time to local hour and minute; a failed conversion yields a default
 * TimeOfDay.
 */
#include "platform/wall_clock.h"

#include <ctime>

namespace km {

TimeOfDay local_time_of_day() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  return TimeOfDay{local.tm_hour, local.tm_min};
}

}  // namespace km
