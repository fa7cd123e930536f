/*
 * Builds two forms of the same calculation, a key script and a TOML case file, from one set of
 * worked-example texts, so that a test can feed both to the program and compare the reports. The
 * emission pair takes the method number; the dispersion pair is fixed and built once at program
 * start. The other helpers run the `run` command in a directory and list what it left.
 */
#include "case_test_files.h"

#include <algorithm>

#include "cases/worked_examples.h"

namespace km::test {

std::string typed(const std::vector<std::string>& values) {
  std::string keys;
  for (const std::string& v : values) keys += v + "{Enter}";
  return keys;
}

namespace {

// The worked example's typed texts, the method's replaced by `metod`.
std::vector<std::string> emission_typed(int metod) {
  std::vector<std::string> texts = worked_examples().emission_typed;
  // Found by key, not by position, so reordering the form's fields does not break the replacement.
  texts[field_index(kEmissionFields, "metod")] = std::to_string(metod);
  return texts;
}

template <std::size_t N, class Rows>
std::string toml_of(const char* table, const Rows& rows, const std::vector<std::string>& texts) {
  std::string text = std::string(table) + "\n";
  // Key and text are paired by index, so `texts` needs at least N entries in the form's field
  // order. The text goes in unquoted, which makes "1" a TOML number.
  for (std::size_t k = 0; k < N; ++k) text += std::string(rows[k].key) + " = " + texts[k] + "\n";
  return text;
}

}  // namespace

std::string emission_keys(int metod) {
  return "{Space}{Down}{Enter}{Enter}" + typed(emission_typed(metod)) + (metod == 1 ? "{Enter}" : "") +
         "{Space}{Esc}{Esc}";
}

std::string emission_toml(int metod) {
  return toml_of<kEmissionFields.size()>("[emission]", kEmissionFields, emission_typed(metod));
}

const std::string kDispersionKeys =
    "{Space}{Down}{Enter}{Down}{Enter}Y" + typed(worked_examples().dispersion_typed) + "{Space}{Esc}{Esc}";
const std::string kDispersionToml =
    toml_of<kDispersionFields.size()>("[dispersion]", kDispersionFields, worked_examples().dispersion_typed);

std::vector<std::string> entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code given, a directory that cannot be opened yields the end iterator instead
  // of throwing.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

RunResult run_cases(const std::filesystem::path& dir, std::vector<std::string> args) {
  RunOptions options;
  options.args = {"run"};
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.workdir = dir.string();
  return run_binary(options);
}

}  // namespace km::test
