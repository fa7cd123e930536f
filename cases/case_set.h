// Cases as a case file gives them: the inputs of one or both calculations,
// each field's value as its form's editor would have accepted it, and which
// fields the file named.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/dispersion/dispersion_fields.h"
#include "core/emission/corrected_emission.h"
#include "core/emission/emission_fields.h"
#include "core/results/limits.h"

namespace km {

template <class Inputs, std::size_t N>
struct CaseInputs {
  Inputs values{};
  std::array<bool, N> given{};  // by row of the calculation's field table
  int line = 0;                 // of the table's header in the file

  bool has(std::size_t row) const { return given[row]; }
};

using EmissionCase = CaseInputs<EmissionInputs, kEmissionFields.size()>;
using DispersionCase = CaseInputs<DispersionInputs, kDispersionFields.size()>;

struct Case {
  std::string name;  // the entry's name, else its number in the file (1, 2, ...)
  int line = 0;      // where the case starts in the file
  std::optional<EmissionCase> emission;
  std::optional<DispersionCase> dispersion;
  std::optional<SubstanceLimits> limits;  // the file's [limits]; none: the program's
  EmissionOptions emission_options;       // the optional keys of its emission table
};

struct CaseSet {
  std::vector<Case> cases;
  bool listed = false;  // [[case]] entries (each case has a directory of its own) rather than one case
};

// The dispersion rates Mno2 and Mso2 (the rows the form asks for only while
// no emission result exists).
constexpr bool is_emission_rate(const DispersionField& row) { return row.page == 0; }

}  // namespace km
