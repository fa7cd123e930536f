// Fuzz harness of the case-file reader: any bytes give cases or one error
// line naming the file, never a crash; what reads runs through both
// calculations and its JSON without a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cases/case_json.h"
#include "cases/case_reader.h"
#include "cases/case_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (km::KeysNeeded needed : {km::KeysNeeded::Every, km::KeysNeeded::Any}) {
    const km::Result<km::CaseSet> set = km::parse_case_text(text, "fuzz.toml", needed);
    if (!set) {
      if (set.error().rfind("fuzz.toml:", 0) != 0 || set.error().find('\n') != std::string::npos) __builtin_trap();
      continue;
    }
    if (set->cases.empty()) __builtin_trap();
    int number = 0;
    for (const km::Case& c : set->cases) {
      // A few profile points at most: a case may ask for 32767.
      km::Case small = c;
      if (small.dispersion && (small.dispersion->values.n1 < 0 || small.dispersion->values.n1 > 50)) small.dispersion->values.n1 = 50;
      const km::CaseRun run = km::run_case(small);
      if (km::case_json_line(c, ++number, run).empty()) __builtin_trap();
    }
  }
  return 0;
}
