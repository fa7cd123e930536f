// The parsed tables of a case file (or of one part of it) read into cases:
// the top level, [[case]] entries, and each calculation's table through its
// field table. A fault keeps its line in the file; the earliest is kept.
#pragma once

#include <toml++/toml.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cases/case_reader.h"
#include "cases/case_set.h"
#include "cases/file_message.h"
#include "cases/key_index.h"

namespace km {

class CaseTables {
 public:
  // `line_offset`: lines of the file before the part the tables come from.
  CaseTables(KeysNeeded needed, long line_offset) : needed_(needed), line_offset_(line_offset) {}

  const std::optional<FileFault>& fault() const { return fault_; }

  // The keys of the file's top level: [emission] and [dispersion] for one
  // case (given in `single`), or only [[case]] entries (returned).
  // `entries_elsewhere`: this part is the head of a file whose entries
  // follow in other parts.
  const toml::array* read_root(const toml::table& root, bool entries_elsewhere, std::optional<Case>& single);

  // One [[case]] entry, number `number` in the file.
  Case read_entry(const toml::table& entry, int number);

 private:
  long line_of(const toml::source_region& region) const { return static_cast<long>(region.begin.line) + line_offset_; }
  void note(long line, std::string text);

  std::optional<SubstanceLimits> limits_of(const toml::node& node, std::string_view title);
  std::optional<EmissionCase> read_emission(const toml::node& node, std::string_view title, EmissionOptions& options);
  std::optional<DispersionCase> read_dispersion(const toml::node& node, std::string_view title, bool rates_known);
  template <class Inputs, std::size_t N>
  std::optional<CaseInputs<Inputs, N>> read_inputs(const toml::node& node, std::string_view title,
                                                   const std::array<FieldRow<Inputs>, N>& rows,
                                                   const KeyIndex<N>& index, bool rates_known,
                                                   EmissionOptions* options = nullptr);

  KeysNeeded needed_;
  long line_offset_;
  std::optional<FileFault> fault_;
};

}  // namespace km
