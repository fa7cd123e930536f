// The two nitrogen oxides the documents assess apart from the total Mno2 the
// methods give: nitrogen dioxide and nitrogen monoxide, each a share of
// Mno2 (the usual transformation coefficients) with a limit (ПДК) of its
// own, and the code of sulphur dioxide beside them.
#pragma once

#include <array>
#include <string_view>

namespace km {

struct NitrogenOxide {
  std::string_view key;   // the [limits] key and a site's `from`: "NO2", "NO"
  std::string_view code;  // the pollutant's code, "0301"
  std::string_view name;  // UTF-8, for documents
  float limit;            // ПДК, mg/m³, the program's own
  double share;           // of Mno2, unless the case gives nox_to_no2 / nox_to_no
  int colour;             // colour index of its sector, legend box and curve
};

inline constexpr auto kNitrogenOxides = std::to_array<NitrogenOxide>({
    {"NO2", "0301", "азота диоксид", 0.2f, 0.8, 1},
    {"NO", "0304", "азота оксид", 0.4f, 0.13, 6},
});

inline constexpr std::size_t kNitrogenDioxide = 0, kNitrogenMonoxide = 1;  // in kNitrogenOxides

inline constexpr std::string_view kSulphurDioxideCode = "0330";

}  // namespace km
