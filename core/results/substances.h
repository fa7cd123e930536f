// The five substances of the emission calculation, described once: their
// keys, names, units, limits (ПДК), legend colours and order. The results
// screen, the report, the toxicity pie, the JSON and the documents read
// this table; its order is that of the toxicity shares (GroundLevel::Ci).
#pragma once

#include <array>
#include <string_view>

#include "core/emission/emission_calc.h"
#include "core/text/cp866.h"

namespace km {

struct Substance {
  std::string_view key;           // the ground-level concentration and its limit, e.g. "Cno2"
  std::string_view emission_key;  // the emission, e.g. "Mno2"
  std::string_view name;          // UTF-8, for documents: "оксиды азота"
  std::string_view meaning;       // English, for the JSON's descriptions
  std::string_view legend;        // CP866, the pie's legend and sector order
  std::string_view screen_name;   // CP866, the results screen's rows
  std::string_view report_name;   // CP866, as vybros.out has always spelt it
  float limit;                    // ПДК, mg/m³, the program's own
  std::string_view limit_text;    // the limit as the results screen shows it
  int report_limit_decimals;      // the limit's decimals in vybros.out
  int colour;                     // colour index of its sector and legend box
  bool ground_on_screen;          // the screen's concentration table has a row for it
  float EmissionResults::*emission;    // g/s, all boilers
  float EmissionResults::*flue_gas;    // g/m³ in the flue gas
  float GroundLevel::*flue_gas_shown;  // the flue-gas value as shown (mg/m³; CO ×10)
  float GroundLevel::*ground;          // mg/m³ at ground level
};

inline constexpr auto kSubstances = std::to_array<Substance>({
    {"Cno2", "Mno2", "оксиды азота", "nitrogen oxides", "ОКСИДЫ АЗОТА"_cpv, "ОКСИДОВ АЗОТА"_cpv,
     "ОКСИДЫ АЗОТА"_cpv, 0.085f, "0.085", 3, 1, true, &EmissionResults::Mno2, &EmissionResults::Cno2,
     &GroundLevel::Cno2V, &GroundLevel::Cno2},
    {"Cso2", "Mso2", "оксиды серы", "sulphur oxides", "ОКСИДЫ СЕРЫ"_cpv, "ОКСИДОВ СЕРЫ"_cpv, "ОКСИДЫ СЕРЫ"_cpv,
     0.5f, "0.5", 2, 2, true, &EmissionResults::Mso2, &EmissionResults::Cso2, &GroundLevel::Cso2V,
     &GroundLevel::Cso2},
    {"C3", "M3", "золовые частицы", "ash particles", "ЗОЛОВЫЕ ЧАСТИЦЫ"_cpv, "ЗОЛОВЫХ ЧАСТИЦ"_cpv,
     "ЗОЛОВЫЕ ЧАСТИЦЫ"_cpv, 0.5f, "0.5", 2, 3, true, &EmissionResults::M3, &EmissionResults::C3,
     &GroundLevel::C3V, &GroundLevel::C3},
    {"Cco", "Mco", "оксид углерода", "carbon monoxide", "ОКСИД УГЛЕРОДА"_cpv, "ОКСИДА УГЛЕРОДА"_cpv,
     "ОКСИД УГЛЕРОДА"_cpv, 1.0f, "1.0", 2, 4, true, &EmissionResults::Mco, &EmissionResults::Cco,
     &GroundLevel::CcoV, &GroundLevel::Cco},
    {"Cv2o5", "Mv2o5", "пентаоксид ванадия", "vanadium pentoxide", "ПЕНТАОКСИД ВАНАДИЯ"_cpv,
     "ПЕНТАОКСИДА ВАНАДИЯ"_cpv, "ПЕНТАОКСИД ВАННАДИЯ"_cpv, 0.002f, "0.002", 2, 5, false, &EmissionResults::Mv2o5,
     &EmissionResults::Cv2o5, &GroundLevel::Cv2o5V, &GroundLevel::Cv2o5},
});

inline constexpr std::size_t kSubstanceCount = kSubstances.size();

}  // namespace km
