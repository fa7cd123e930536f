// Everything the program keeps for the length of one run: the hand-over
// between the two calculations and the values the input forms remember.
#pragma once

#include <array>
#include <cstdint>

namespace km {

// One input field's memory: its stored value (the value last accepted, the
// editor's default, what the value column shows) and its page-state flags:
// `pr` accepted in the current pass, `list` ever accepted since the last reset.
struct StoredField {
  float value = 0.0f;  // integer fields keep their whole value here exactly
  std::int16_t pr = 0;
  std::int16_t list = 0;
};

struct ProgramState {
  // Nitrogen-oxide and sulphur-oxide emission rates, g/s, all boilers together.
  float Mno2 = 0.0f;
  float Mso2 = 0.0f;
  // 1 once an emission calculation has produced results; never cleared.
  std::int16_t sled1 = 0;
  // 1 once a dispersion calculation has completed; never cleared.
  std::int16_t sled2 = 0;
};

}  // namespace km
