// The numeric field editors: flt_inp for decimal values, int_inp for whole
// numbers. Each edits one field in place and returns the value with the
// user's wish: the typed value, the default d, or the back marker on Up
// (999.0 from flt_inp, 0 from int_inp). Esc ends the program (throws
// ProgramExit with status 1 and the closing screen). flt_inp takes a decimal
// comma as the point (kept and shown as the point); int_inp refuses either
// separator like a refused move (red "?", a beep, the typed text gone).
#pragma once

#include <cstdint>

#include "shell/app.h"

namespace km {

inline constexpr float kFloatBackMarker = 999.0f;
inline constexpr std::int16_t kIntBackMarker = 0;

float flt_inp(App& app, int x, int y, int n, float d);
std::int16_t int_inp(App& app, int x, int y, int n, std::int16_t d);

}  // namespace km
