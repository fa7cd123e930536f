// The emission methods' intermediate coefficients by name, as the JSON
// gives them beside the results.
#pragma once

#include <array>
#include <string_view>

#include "core/emission/emission_calc.h"

namespace km {

// Pairs the name to print with a pointer to the float member it stands for, so a writer can loop
// over a table and read `coefficients.*row.member`. The template parameter lets both methods'
// structs share this row shape.
template <class Coefficients>
struct CoefficientRow {
  std::string_view key;
  // The row holds no value, only which member to read, so one constant table serves any number of
  // results.
  float Coefficients::*member;
};

// std::to_array takes the size from the list; a loop over the table meets the rows in the order
// written here.
inline constexpr auto kVtiCoefficientRows = std::to_array<CoefficientRow<VtiCoefficients>>({
    {"Tag11", &VtiCoefficients::Tag11}, {"aag11", &VtiCoefficients::aag11}, {"Kno2b", &VtiCoefficients::Kno2b},
    {"ecm", &VtiCoefficients::ecm},     {"ev", &VtiCoefficients::ev},       {"er", &VtiCoefficients::er},
    {"ea1", &VtiCoefficients::ea1},     {"eag", &VtiCoefficients::eag},     {"en", &VtiCoefficients::en},
    {"Nt", &VtiCoefficients::Nt},       {"Kno2t", &VtiCoefficients::Kno2t}, {"Kno2", &VtiCoefficients::Kno2},
});

inline constexpr auto kRichterCoefficientRows = std::to_array<CoefficientRow<RichterCoefficients>>({
    {"K", &RichterCoefficients::K},
    {"betta1", &RichterCoefficients::betta1},
    {"betta2", &RichterCoefficients::betta2},
    {"betta3", &RichterCoefficients::betta3},
    {"f", &RichterCoefficients::f},
    {"e1", &RichterCoefficients::e1},
    {"e2", &RichterCoefficients::e2},
});

}  // namespace km
