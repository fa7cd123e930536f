// A float as the case JSON writes it: the fewest digits that read back to the
// same 32-bit value, laid out as nlohmann::json lays out a float ("1.0",
// "0.0001", "1e-05", "1.5e+07"), so the JSON's bytes stay those it has always
// had. The digits are found exactly with integers (quicker than
// std::to_chars, which gives the same ones); the few values where nlohmann's
// Grisu2 picks other digits go through its routine.
#pragma once

#include <cstddef>

namespace km {

// Room json_float needs: a sign, nine digits, a point, "e-45" and more.
inline constexpr int kJsonFloatChars = 24;

// Writes a finite `v` at `out` (kJsonFloatChars bytes of room); returns the end.
char* json_float(char* out, float v);

// Writes `count` finite values, comma-separated, at `out` (count ·
// (kJsonFloatChars + 1) bytes of room); returns the end.
char* json_float_list(char* out, const float* values, std::size_t count);

}  // namespace km
