// The numeric field editors: edit_decimal_field for decimal values, edit_whole_field for whole
// numbers. Each edits one field in place and returns the value with the
// user's wish: the typed value, the default d, or the back marker on Up
// (999.0 from edit_decimal_field, 0 from edit_whole_field). Esc ends the program (throws
// ProgramExit with status 1 and the closing screen). edit_decimal_field takes a decimal
// comma as the point (kept and shown as the point); edit_whole_field refuses either
// separator like a refused move (red "?", a beep, the typed text gone).
#pragma once

#include <cstdint>

#include "shell/app.h"

namespace km {

inline constexpr float kFloatBackMarker = 999.0f;
inline constexpr std::int16_t kIntBackMarker = 0;

float edit_decimal_field(App& app, int x, int y, int n, float d);
std::int16_t edit_whole_field(App& app, int x, int y, int n, std::int16_t d);

}  // namespace km
