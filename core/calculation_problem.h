// Why a calculation has no result for the inputs given: the first input
// concerned, by its key in the calculation's field table, and one line for
// the user in UTF-8 (the screen converts it to its code page and places it).
#pragma once

#include <string>
#include <string_view>

namespace km {

struct CalculationProblem {
  std::string_view key;  // e.g. "a", "dW"; a row of the field table
  std::string reason;    // one line, UTF-8, naming the field(s) and why
};

}  // namespace km
