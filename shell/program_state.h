// Everything the program keeps for the length of one run: the hand-over
// between the two calculations and the values the input forms remember.
#pragma once

#include <array>
#include <cstdint>

#include "core/dispersion/dispersion_fields.h"
#include "core/emission/emission_fields.h"

namespace km {

// One input field's memory: its stored value (the value last accepted, the
// editor's default, what the value column shows) and its page-state flags:
// `accepted_in_pass` in the current pass, `ever_accepted` since the last reset.
struct StoredField {
  float value = 0.0f;  // integer fields keep their whole value here exactly
  std::int16_t accepted_in_pass = 0;
  std::int16_t ever_accepted = 0;
};

struct ProgramState {
  // Nitrogen-oxide and sulphur-oxide emission rates, g/s, all boilers together.
  float Mno2 = 0.0f;
  float Mso2 = 0.0f;
  // 1 once an emission calculation has produced results; never cleared.
  std::int16_t emission_done = 0;
  // 1 once a dispersion calculation has completed; never cleared.
  std::int16_t dispersion_done = 0;
  // true: the forms were filled from a case file at the start, so they do
  // not start empty before their first calculation.
  bool forms_filled = false;

  // Emission form: z1..z7 (whole numbers), z21..z27, z31..z37, z41..z45, one
  // per row of the field table, each with its two flags.
  std::array<StoredField, kEmissionFieldCount> emission_fields{};
  // Dispersion form: zz1, zz2, the emission rates typed in while no emission
  // result exists (their flags stay 0: these two fields have none).
  std::array<StoredField, kDispersionRateCount> dispersion_rates{};
  // Dispersion form pages: ss1, ss2, s3..s7, s21..s25, s26 (whole number),
  // each with its two flags.
  std::array<StoredField, kDispersionFieldCount - kDispersionRateCount> dispersion_fields{};
};

}  // namespace km
