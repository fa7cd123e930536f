// `karmitas run CASES.toml`: every case of a case file through both
// calculations, without a screen. Writes the reports (one case: DIR/vybros.out,
// DIR/rasseiv.out; [[case]] entries: DIR/NAME/...), and on request one JSON
// object per case on standard output, the profiles as CSV, the results
// screens as PNG. Returns the exit status: 0, kExitCaseRefused when some
// calculation had no result (its reason on standard error, the other cases
// go on), kExitUsage for a bad case file (nothing written), kExitOutputFailed
// when some file could not be written.
#pragma once

#include <string_view>

#include "app/batch_options.h"

namespace km {

int run_batch(const BatchOptions& options, std::string_view program_path);

}  // namespace km
