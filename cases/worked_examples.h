// The worked examples of both calculations, read from
// examples/worked_examples.json (built into the program): their inputs as a
// case file gives them, and what a user types into each form's fields.
// The case template, the tests and the browser tests all use that file.
#pragma once

#include <string>
#include <vector>

#include "cases/case_set.h"

namespace km {

struct WorkedExamples {
  EmissionCase emission;      // every field given
  DispersionCase dispersion;  // every field given
  // The texts typed into the forms, one per field in the form's order.
  std::vector<std::string> emission_typed;
  std::vector<std::string> dispersion_typed;
};

const WorkedExamples& worked_examples();

}  // namespace km
