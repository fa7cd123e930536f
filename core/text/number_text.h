// Numbers as text, the one formatter of the program: the digits printf
// gives, written with std::to_chars (no locale, no format parsing).
#pragma once

#include <string>

namespace km {

// Appends `value` as printf's "%W.Pf" writes it: P decimals, right-aligned
// with spaces in at least W characters.
void append_fixed(std::string& out, double value, int precision, int width = 0);

// Appends `value` as printf's "%d" writes it.
void append_whole(std::string& out, long value);

// `value` as printf's "%.Ng" writes it: N significant digits, trailing
// zeros dropped.
std::string significant(double value, int digits);

}  // namespace km
