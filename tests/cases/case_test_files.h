// Writing case files for the tests and reading back what a run left.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace km::test {

inline std::filesystem::path example(const char* name) {
  return std::filesystem::path(KARMITAS_SOURCE_DIR) / "examples" / name;
}

// Key codes typing each value and Enter.
std::string typed(const std::vector<std::string>& values);

// The golden typed cases (as far as the form takes them) from the main menu
// to the calculation menu and out: key scripts, and the same values as case
// files.
std::string emission_keys(int metod);
std::string emission_toml(int metod);
extern const std::string kDispersionKeys;
extern const std::string kDispersionToml;

// The names of the entries of a directory, sorted; empty when it is missing.
std::vector<std::string> entries(const std::filesystem::path& dir);

// `karmitas run ARGS...` in `dir`.
RunResult run_cases(const std::filesystem::path& dir, std::vector<std::string> args);

}  // namespace km::test
