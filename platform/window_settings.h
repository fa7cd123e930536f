// What the program hands the window machine when it opens it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/machine.h"

namespace km {

class ShotWriter;

struct WindowSettings {
  int scale = 0;                   // 0: the largest that fits the desktop
  std::optional<TimeOfDay> clock;  // none: the local clock
  ShotWriter* shots = nullptr;
  std::vector<int> script_codes;         // delivered before the keyboard's
  std::unique_ptr<TextConsole> console;  // none: standard output
};

}  // namespace km
