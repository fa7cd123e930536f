// The forms' own case file (--case FILE): the forms start filled from it,
// as if each value given had been accepted once in this run, and their
// values go back to it after every completed calculation and when Esc ends
// the program from a field.
#pragma once

#include <optional>
#include <string>

#include "core/result.h"
#include "core/results/limits.h"
#include "shell/app.h"
#include "shell/program_state.h"

namespace km {

class CaseKeeper {
 public:
  // Reads FILE (a missing one is an empty case, created at the first write);
  // the failure is the line for standard error.
  static Result<CaseKeeper> open(const std::string& path, ProgramState& state);

  // Writes the forms' values; a failure when the file could not be replaced
  // (the old one stays whole).
  Result<void> keep(const ProgramState& state) const;
  // keep(), with the status-bar notice when the file is not written.
  void keep_on_screen(App& app) const;

  const std::string& path() const { return path_; }

 private:
  explicit CaseKeeper(std::string path, std::optional<SubstanceLimits> limits = std::nullopt)
      : path_(std::move(path)), limits_(limits) {}
  std::string path_;
  std::optional<SubstanceLimits> limits_;  // the file's [limits], written back with the values
};

}  // namespace km
