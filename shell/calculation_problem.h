// Why a calculation has no result for the inputs given: the first form
// field concerned and one line for the user.
#pragma once

#include <string>

namespace km {

struct CalculationProblem {
  int field = 0;              // form field number to return to (e.g. 32, 35; 1..7, 21..26)
  std::string reason_cp866;  // one line, CP866, naming the field(s) and why
};

}  // namespace km
