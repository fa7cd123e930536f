// Fuzz harness of the case-file reader: any bytes give cases or one error
// line naming the file, never a crash; what reads runs through both
// calculations and its JSON without a crash, and a file of one case takes
// its values written back and reads back to them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cases/case_json.h"
#include "cases/case_reader.h"
#include "cases/case_run.h"
#include "cases/case_writer.h"

namespace {

// Every field of the case's tables set to a new value (a code from its set)
// and written back into the text: the result reads back to those values.
template <class Row, std::size_t N, class Inputs>
void set_all(const std::array<Row, N>& rows, Inputs& values, std::array<bool, N>& given) {
  for (std::size_t k = 0; k < N; ++k) {
    rows[k].set(values, rows[k].codes ? static_cast<float>(rows[k].codes->low) : 2.5f);
    given[k] = true;
  }
}

template <class Row, std::size_t N, class Inputs>
bool same_values(const std::array<Row, N>& rows, const Inputs& a, const Inputs& b) {
  for (const Row& row : rows)
    if (!(row.get(a) == row.get(b))) return false;
  return true;
}

bool write_back_reads_back(std::string_view text, km::Case c) {
  if (c.emission) set_all(km::kEmissionFields, c.emission->values, c.emission->given);
  if (c.dispersion) set_all(km::kDispersionFields, c.dispersion->values, c.dispersion->given);
  const km::Result<std::string> kept = km::updated_case_file_text(text, c.emission, c.dispersion);
  if (!kept) return false;
  const km::Result<km::CaseSet> back = km::parse_case_text(*kept, "fuzz.toml", km::KeysNeeded::Any);
  if (!back || back->listed) return false;
  const km::Case& b = back->cases.front();
  if (c.emission.has_value() != b.emission.has_value() || c.dispersion.has_value() != b.dispersion.has_value())
    return false;
  return (!c.emission || same_values(km::kEmissionFields, c.emission->values, b.emission->values)) &&
         (!c.dispersion || same_values(km::kDispersionFields, c.dispersion->values, b.dispersion->values));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (km::KeysNeeded needed : {km::KeysNeeded::Every, km::KeysNeeded::Any}) {
    const km::Result<km::CaseSet> set = km::parse_case_text(text, "fuzz.toml", needed);
    if (!set) {
      if (set.error().rfind("fuzz.toml:", 0) != 0 || set.error().find('\n') != std::string::npos) __builtin_trap();
      continue;
    }
    if (set->cases.empty()) __builtin_trap();
    if (!set->listed && needed == km::KeysNeeded::Any && !write_back_reads_back(text, set->cases.front()))
      __builtin_trap();
    int number = 0;
    for (const km::Case& c : set->cases) {
      // A few profile points at most: a case may ask for 32767.
      km::Case small = c;
      if (small.dispersion && (small.dispersion->values.n1 < 0 || small.dispersion->values.n1 > 50))
        small.dispersion->values.n1 = 50;
      const km::CaseRun run = km::run_case(small);
      if (km::case_json_line(c, ++number, run).empty()) __builtin_trap();
    }
  }
  return 0;
}
