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
  std::string_view key;                // the ground-level concentration and its limit, e.g. "Cno2"
  std::string_view emission_key;       // the emission, e.g. "Mno2"
  std::string_view name;               // UTF-8, for documents: "оксиды азота"
  std::string_view legend;             // CP866, the pie's legend and sector order
  std::string_view screen_name;        // CP866, the results screen's rows
  std::string_view report_name;        // CP866, as vybros.out has always spelt it (ВАННАДИЯ)
  float limit;                         // ПДК, mg/m³, the program's own
  int report_limit_decimals;           // the limit's decimals in vybros.out
  int colour;                          // colour index of its sector and legend box
  int screen_digits;                   // significant digits of its emission and flue-gas values on the screen
  bool ground_on_screen;               // the screen's concentration table has a row for it
  int ground_screen_digits;            // significant digits of its ground-level value there
  float EmissionResults::*emission;    // g/s, all boilers
  float EmissionResults::*flue_gas;    // g/m³ in the flue gas
  float GroundLevel::*flue_gas_shown;  // the flue-gas value as shown (mg/m³; CO ×10)
  float GroundLevel::*ground;          // mg/m³ at ground level
};

inline constexpr auto kSubstances = std::to_array<Substance>({
    {.key = "Cno2",
     .emission_key = "Mno2",
     .name = "оксиды азота",
     .legend = "ОКСИДЫ АЗОТА"_cpv,
     .screen_name = "ОКСИДОВ АЗОТА"_cpv,
     .report_name = "ОКСИДЫ АЗОТА"_cpv,
     .limit = 0.085f,
     .report_limit_decimals = 3,
     .colour = 1,
     .screen_digits = 4,
     .ground_on_screen = true,
     .ground_screen_digits = 4,
     .emission = &EmissionResults::Mno2,
     .flue_gas = &EmissionResults::Cno2,
     .flue_gas_shown = &GroundLevel::Cno2V,
     .ground = &GroundLevel::Cno2},
    {.key = "Cso2",
     .emission_key = "Mso2",
     .name = "оксиды серы",
     .legend = "ОКСИДЫ СЕРЫ"_cpv,
     .screen_name = "ОКСИДОВ СЕРЫ"_cpv,
     .report_name = "ОКСИДЫ СЕРЫ"_cpv,
     .limit = 0.5f,
     .report_limit_decimals = 2,
     .colour = 2,
     .screen_digits = 4,
     .ground_on_screen = true,
     .ground_screen_digits = 4,
     .emission = &EmissionResults::Mso2,
     .flue_gas = &EmissionResults::Cso2,
     .flue_gas_shown = &GroundLevel::Cso2V,
     .ground = &GroundLevel::Cso2},
    {.key = "C3",
     .emission_key = "M3",
     .name = "золовые частицы",
     .legend = "ЗОЛОВЫЕ ЧАСТИЦЫ"_cpv,
     .screen_name = "ЗОЛОВЫХ ЧАСТИЦ"_cpv,
     .report_name = "ЗОЛОВЫЕ ЧАСТИЦЫ"_cpv,
     .limit = 0.5f,
     .report_limit_decimals = 2,
     .colour = 3,
     .screen_digits = 4,
     .ground_on_screen = true,
     .ground_screen_digits = 3,
     .emission = &EmissionResults::M3,
     .flue_gas = &EmissionResults::C3,
     .flue_gas_shown = &GroundLevel::C3V,
     .ground = &GroundLevel::C3},
    {.key = "Cco",
     .emission_key = "Mco",
     .name = "оксид углерода",
     .legend = "ОКСИД УГЛЕРОДА"_cpv,
     .screen_name = "ОКСИДА УГЛЕРОДА"_cpv,
     .report_name = "ОКСИД УГЛЕРОДА"_cpv,
     .limit = 1.0f,
     .report_limit_decimals = 2,
     .colour = 4,
     .screen_digits = 2,
     .ground_on_screen = true,
     .ground_screen_digits = 4,
     .emission = &EmissionResults::Mco,
     .flue_gas = &EmissionResults::Cco,
     .flue_gas_shown = &GroundLevel::CcoV,
     .ground = &GroundLevel::Cco},
    {.key = "Cv2o5",
     .emission_key = "Mv2o5",
     .name = "пентаоксид ванадия",
     .legend = "ПЕНТАОКСИД ВАНАДИЯ"_cpv,
     .screen_name = "ПЕНТАОКСИДА ВАНАДИЯ"_cpv,
     .report_name = "ПЕНТАОКСИД ВАННАДИЯ"_cpv,
     .limit = 0.002f,
     .report_limit_decimals = 2,
     .colour = 5,
     .screen_digits = 4,
     .ground_on_screen = false,
     .ground_screen_digits = 0,
     .emission = &EmissionResults::Mv2o5,
     .flue_gas = &EmissionResults::Cv2o5,
     .flue_gas_shown = &GroundLevel::Cv2o5V,
     .ground = &GroundLevel::Cv2o5},
});

inline constexpr std::size_t kSubstanceCount = kSubstances.size();

}  // namespace km
