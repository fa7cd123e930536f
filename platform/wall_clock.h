// The time of day of the machine's local clock.
#pragma once

#include "platform/machine.h"

namespace km {

TimeOfDay local_time_of_day();

}  // namespace km
