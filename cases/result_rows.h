// Names, units and meanings of the calculations' results, for the
// machine-readable outputs (JSON, CSV).
#pragma once

#include <array>
#include <string_view>

#include "core/dispersion/dispersion_model.h"
#include "core/emission/emission_calc.h"

namespace km {

// One result as the outputs describe it, with a pointer to the member that holds it. A writer
// loops over a table and reads `results.*row.member`, so a new row reaches such a loop without
// further code. The template parameter lets the emission and dispersion results share the shape.
template <class Results>
struct ResultRow {
  std::string_view key;   // the variable's name in the calculation
  std::string_view unit;  // empty: none
  std::string_view meaning;
  // Tells which member to read and holds no value itself, which lets the tables be compile-time
  // constants.
  float Results::*member;
};

// The order here is the order a loop prints. Five emission rates in g/s come first, then the same
// five substances as flue-gas concentrations in g/m³, then the shares and the fuel's content.
inline constexpr auto kEmissionResultRows = std::to_array<ResultRow<EmissionResults>>({
    {"Mno2", "g/s", "nitrogen oxides emitted by all boilers", &EmissionResults::Mno2},
    {"Mso2", "g/s", "sulphur oxides emitted", &EmissionResults::Mso2},
    {"M3", "g/s", "ash particles emitted", &EmissionResults::M3},
    {"Mco", "g/s", "carbon monoxide emitted", &EmissionResults::Mco},
    {"Mv2o5", "g/s", "vanadium pentoxide emitted", &EmissionResults::Mv2o5},
    {"Cno2", "g/m³", "nitrogen oxides in the flue gas", &EmissionResults::Cno2},
    {"Cso2", "g/m³", "sulphur oxides in the flue gas", &EmissionResults::Cso2},
    {"C3", "g/m³", "ash particles in the flue gas", &EmissionResults::C3},
    {"Cco", "g/m³", "carbon monoxide in the flue gas", &EmissionResults::Cco},
    {"Cv2o5", "g/m³", "vanadium pentoxide in the flue gas", &EmissionResults::Cv2o5},
    {"nso211", "", "share of sulphur oxides caught in the ash collectors", &EmissionResults::nso211},
    {"aun", "", "share of ash carried away with the flue gas", &EmissionResults::aun},
    {"n3y", "", "degree of ash collection", &EmissionResults::n3y},
    {"noc", "", "share of vanadium pentoxide settling on the heating surfaces", &EmissionResults::noc},
    {"Gv2o5", "g/t", "vanadium pentoxide content of the fuel", &EmissionResults::Gv2o5},
    {"R", "", "share of the chemical underburning due to carbon monoxide", &EmissionResults::R},
});

// A ground-level concentration beside its limit (ПДК).
struct GroundRow {
  // Spelled like the flue-gas keys of kEmissionResultRows but meaning another quantity: "Cno2"
  // there is g/m³ in the flue gas, here a concentration at the ground. Output that holds both has
  // to keep them in separate groups.
  std::string_view key;
  std::string_view substance;
  // Points into GroundLevel, so the same five rows serve the ground level of any calculation.
  float GroundLevel::*member;
  // Filled from the constants Cno2N to Cv2o5N at compile time, so it does not follow limits given
  // at run time.
  float limit;  // mg/m³
};

// In the order of the toxicity shares (GroundLevel::Ci).
inline constexpr auto kGroundRows = std::to_array<GroundRow>({
    {"Cno2", "nitrogen oxides", &GroundLevel::Cno2, Cno2N},
    {"Cso2", "sulphur oxides", &GroundLevel::Cso2, Cso2N},
    {"C3", "ash particles", &GroundLevel::C3, C3N},
    {"Cco", "carbon monoxide", &GroundLevel::Cco, CcoN},
    {"Cv2o5", "vanadium pentoxide (a fixed value)", &GroundLevel::Cv2o5, Cv2o5N},
});

// The rows up to cm lead to the maximum at the dangerous wind speed: cm, at distance xm, with wind
// um. From u1 on they carry that maximum over to the given wind speed, ending in cmu at distance
// xmu.
inline constexpr auto kDispersionResultRows = std::to_array<ResultRow<DispersionResults>>({
    {"sm", "g/s", "summed emission rate Mno2 + Mso2", &DispersionResults::sm},
    {"v", "m³/s", "flue-gas volume flow at the stack mouth", &DispersionResults::v},
    {"f", "", "parameter f", &DispersionResults::f},
    {"m", "", "coefficient m", &DispersionResults::m},
    {"vm", "m/s", "parameter vm", &DispersionResults::vm},
    {"n", "", "coefficient n", &DispersionResults::n},
    {"d1", "", "coefficient d", &DispersionResults::d1},
    {"xm", "m", "distance of the maximum concentration at the dangerous wind speed", &DispersionResults::xm},
    {"um", "m/s", "dangerous wind speed", &DispersionResults::um},
    {"cm", "mg/m³", "maximum ground-level concentration at the dangerous wind speed", &DispersionResults::cm},
    {"u1", "", "ratio of the given wind speed to the dangerous one", &DispersionResults::u1},
    {"r", "", "coefficient r", &DispersionResults::r},
    {"cmu", "mg/m³", "maximum ground-level concentration at the given wind speed", &DispersionResults::cmu},
    {"p", "", "coefficient p", &DispersionResults::p},
    {"xmu", "m", "distance of the maximum concentration at the given wind speed", &DispersionResults::xmu},
});

// A profile concentration in mg/m³: the model keeps ten times the value
// (the charts' "C*10").
inline float profile_mg(float tenfold) { return static_cast<float>(static_cast<double>(tenfold) / 10); }

}  // namespace km
