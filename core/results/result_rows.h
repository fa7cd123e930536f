// Names, units and meanings of the calculations' results and named
// coefficients, for the machine-readable outputs (JSON, CSV, workbook) and
// the documents. The substances' rows come from core/results/substances.h.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/dispersion/dispersion_model.h"
#include "core/emission/emission_calc.h"
#include "core/results/substances.h"

namespace km {

template <class Results>
struct ResultRow {
  std::string_view key;      // the variable's name in the calculation
  std::string_view unit;     // empty: none
  std::string_view meaning;  // UTF-8, Russian; empty for a substance's row (its name is in kSubstances)
  float Results::*member;
};

// The emission results after the substances' emissions and flue-gas
// concentrations.
inline constexpr auto kEmissionShareRows = std::to_array<ResultRow<EmissionResults>>({
    {"nso211", "", "доля оксидов серы, улавливаемых в золоуловителях", &EmissionResults::nso211},
    {"aun", "", "доля золы, уносимой с дымовыми газами", &EmissionResults::aun},
    {"n3y", "", "степень улавливания золы", &EmissionResults::n3y},
    {"noc", "", "доля пентаоксида ванадия, оседающего на поверхностях нагрева", &EmissionResults::noc},
    {"Gv2o5", "g/t", "содержание пентаоксида ванадия в топливе", &EmissionResults::Gv2o5},
    {"R", "", "доля химического недожога, обусловленная оксидом углерода", &EmissionResults::R},
});

// Every emission result: the substances' emissions (g/s), their flue-gas
// concentrations (g/m³), then the shares.
inline constexpr auto kEmissionResultRows = [] {
  std::array<ResultRow<EmissionResults>, 2 * kSubstanceCount + kEmissionShareRows.size()> rows{};
  std::size_t n = 0;
  for (const Substance& s : kSubstances) rows[n++] = {s.emission_key, "g/s", "", s.emission};
  for (const Substance& s : kSubstances) rows[n++] = {s.key, "g/m³", "", s.flue_gas};
  for (const auto& row : kEmissionShareRows) rows[n++] = row;
  return rows;
}();

// The named coefficients of each nitrogen-oxide method, in their order of
// computation.
inline constexpr auto kVtiCoefficientRows = std::to_array<ResultRow<VtiCoefficients>>({
    {"Tag11", "", "", &VtiCoefficients::Tag11},
    {"aag11", "", "", &VtiCoefficients::aag11},
    {"Kno2b", "", "", &VtiCoefficients::Kno2b},
    {"ecm", "", "", &VtiCoefficients::ecm},
    {"ev", "", "", &VtiCoefficients::ev},
    {"er", "", "", &VtiCoefficients::er},
    {"ea1", "", "", &VtiCoefficients::ea1},
    {"eag", "", "", &VtiCoefficients::eag},
    {"en", "", "", &VtiCoefficients::en},
    {"Nt", "", "", &VtiCoefficients::Nt},
    {"Kno2t", "", "", &VtiCoefficients::Kno2t},
    {"Kno2", "", "", &VtiCoefficients::Kno2},
});

inline constexpr auto kRichterCoefficientRows = std::to_array<ResultRow<RichterCoefficients>>({
    {"K", "", "", &RichterCoefficients::K},
    {"betta1", "", "", &RichterCoefficients::betta1},
    {"betta2", "", "", &RichterCoefficients::betta2},
    {"betta3", "", "", &RichterCoefficients::betta3},
    {"f", "", "", &RichterCoefficients::f},
    {"e1", "", "", &RichterCoefficients::e1},
    {"e2", "", "", &RichterCoefficients::e2},
});

inline constexpr auto kDispersionResultRows = std::to_array<ResultRow<DispersionResults>>({
    {"sm", "g/s", "суммарный выброс Mno2 + Mso2", &DispersionResults::sm},
    {"v", "m³/s", "объем дымовых газов в устье трубы", &DispersionResults::v},
    {"f", "", "параметр f", &DispersionResults::f},
    {"m", "", "коэффициент m", &DispersionResults::m},
    {"vm", "m/s", "параметр vm", &DispersionResults::vm},
    {"n", "", "коэффициент n", &DispersionResults::n},
    {"d1", "", "коэффициент d", &DispersionResults::d1},
    {"xm", "m", "расстояние до максимума концентрации при опасной скорости ветра", &DispersionResults::xm},
    {"um", "m/s", "опасная скорость ветра", &DispersionResults::um},
    {"cm", "mg/m³", "максимальная приземная концентрация при опасной скорости ветра", &DispersionResults::cm},
    {"u1", "", "отношение заданной скорости ветра к опасной", &DispersionResults::u1},
    {"r", "", "коэффициент r", &DispersionResults::r},
    {"cmu", "mg/m³", "максимальная приземная концентрация при заданной скорости ветра", &DispersionResults::cmu},
    {"p", "", "коэффициент p", &DispersionResults::p},
    {"xmu", "m", "расстояние до максимума концентрации при заданной скорости ветра", &DispersionResults::xmu},
});

// A profile concentration in mg/m³: the model keeps ten times the value
// (the charts' "C*10").
inline float profile_mg(float tenfold) { return static_cast<float>(static_cast<double>(tenfold) / 10); }

}  // namespace km
