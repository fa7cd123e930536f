// The emissions as a project takes them, beside the 1990 program's values
// that the screens and vybros.out keep: carbon monoxide with the fuel
// consumption, vanadium pentoxide only from fuel oil, nitrogen dioxide and
// monoxide apart from the total, tonnes a year from the operating hours.
// The documents, the workbook and a site's `from_case` use these.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/emission/emission_calc.h"
#include "core/results/limits.h"
#include "core/results/nitrogen_oxides.h"
#include "core/results/substances.h"

namespace km {

// What a case may give beside the form's fields ([case.emission] keys).
struct EmissionOptions {
  double nox_to_no2 = kNitrogenOxides[kNitrogenDioxide].share;  // share of Mno2 taken as NO2
  double nox_to_no = kNitrogenOxides[kNitrogenMonoxide].share;  // share of Mno2 taken as NO
  std::optional<double> hours;                                  // operating hours a year
};

struct CorrectedEmission {
  // By kSubstances: the rate (g/s, all boilers), the flue-gas concentration
  // (mg/m³) and the ground-level concentration (mg/m³, the 1990 dilution g).
  std::array<double, kSubstanceCount> rate{}, flue_gas{}, ground{};
  // By kNitrogenOxides: the rate (g/s), the flue-gas and the ground-level
  // concentrations (mg/m³).
  std::array<double, kNitrogenOxides.size()> oxide_rate{}, oxide_flue_gas{}, oxide_ground{};
  bool vanadium_formed = false;  // fuel oil is burnt
};

// Indices in kSubstances.
inline constexpr std::size_t kNitrogenOxidesTotal = 0, kSulphurOxides = 1, kAsh = 2, kCarbonMonoxide = 3,
                             kVanadiumPentoxide = 4;
// The fuel code of fuel oil (liquid fuel), the only one that carries vanadium.
inline constexpr int kLiquidFuel = 2;

CorrectedEmission corrected_emission(const EmissionInputs& in, const EmissionResults& res,
                                     const EmissionOptions& options);

// One row of the corrected emissions: the total nitrogen oxides, NO2, NO,
// then the other four substances. The total is not assessed at ground level
// (no limit): NO2 and NO are.
struct CorrectedSubstance {
  std::string_view key;         // "Mno2", "NO2", "NO", "Mso2", "M3", "Mco", "Mv2o5"
  std::string_view name;        // UTF-8
  int colour = 0;               // colour index
  double rate = 0;              // g/s
  double flue_gas = 0;          // mg/m³
  double ground = 0;            // mg/m³
  std::optional<double> limit;  // ПДК, mg/m³, of an assessed row
  double toxicity_percent = 0;  // its share of the sum of ground/limit over the assessed rows, %
};

std::vector<CorrectedSubstance> corrected_substances(const CorrectedEmission& c, const SubstanceLimits& limits);

// t/year of a rate in g/s over `hours` a year.
double tonnes_per_year(double grams_per_second, double hours);

}  // namespace km
