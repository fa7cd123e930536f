/*
 * Parses the JSON text built into the program on the first call of worked_examples and keeps the
 * result: for both calculations, the numeric inputs and the texts typed into the form.
 */
#include "cases/worked_examples.h"

#include <nlohmann/json.hpp>

#include "worked_examples_json.h"

namespace km {
namespace {

template <class Inputs, std::size_t N, class Rows>
void read_part(const nlohmann::json& part, const Rows& rows, CaseInputs<Inputs, N>& c,
               std::vector<std::string>& typed) {
  // The field table's order fixes the order of `typed` and the index into `given`. A key absent
  // from the JSON makes `at` throw.
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const std::string key(rows[k].key);
    rows[k].set(c.values, part.at("values").at(key).template get<float>());
    c.given[k] = true;
    typed.push_back(part.at("typed").at(key).template get<std::string>());
  }
}

WorkedExamples parsed() {
  const nlohmann::json json = nlohmann::json::parse(kWorkedExamplesJson);
  WorkedExamples w;
  read_part(json.at("emission"), kEmissionFields, w.emission, w.emission_typed);
  read_part(json.at("dispersion"), kDispersionFields, w.dispersion, w.dispersion_typed);
  return w;
}

}  // namespace

const WorkedExamples& worked_examples() {
  // If parsing throws, the static stays unset and the next call parses again.
  static const WorkedExamples examples = parsed();
  return examples;
}

}  // namespace km
