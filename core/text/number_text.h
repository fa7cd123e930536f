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
void append_significant(std::string& out, double value, int digits);

// Numbers rounded for people, as the site's tables and the map screen write
// them: a concentration to 4 significant digits, a share of the ПДК to 0.001,
// a wind direction to 1° (0 to 359), a speed to 0.1 m/s, a coordinate to 7
// significant digits. A value that is not finite is written as 0, one that
// rounds to zero without a sign.
enum class Rounded { Concentration, Share, Direction, Speed, Coordinate };
void append_rounded(std::string& out, double value, Rounded what);
std::string rounded(double value, Rounded what);
// The same with the zeros that end its decimals dropped, and the point with
// them ("1.070" as "1.07", "2.0" as "2"), as the site document and the maps
// write it.
std::string rounded_short(double value, Rounded what);

}  // namespace km
