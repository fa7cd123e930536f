// A case file's [limits] table ([case.limits] in an entry): the limits
// (ПДК, mg/m³) the documents and the JSON compare the case's ground-level
// concentrations with, one key per substance (Cno2, Cso2, C3, Cco, Cv2o5;
// NO2 and NO for the documents' nitrogen dioxide and monoxide).
// A substance left out keeps the program's limit.
#pragma once

#include <toml++/toml.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/results/limits.h"

namespace km {

// A faulty key or value goes to `note` with its line (from `line_of`), and
// there is no result.
std::optional<SubstanceLimits> read_limits(const toml::node& node, std::string_view title,
                                           const std::function<long(const toml::source_region&)>& line_of,
                                           const std::function<void(long, std::string)>& note);

}  // namespace km
