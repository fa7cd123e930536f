// `karmitas run CASES.toml...`: every case of the case files through both
// calculations, without a screen. Writes the reports (a file of one case:
// DIR/vybros.out, DIR/rasseiv.out; [[case]] entries: DIR/NAME/...), and on
// request one JSON object per case on standard output, the profiles as CSV,
// the results screens as PNG. The files are checked whole first, then read
// again piece by piece and computed on all cores (or --jobs), the outputs
// written in the files' order (see batch_outputs.h), memory bounded by the
// pieces in flight. Returns the exit status: 0, kExitCaseRefused when some
// calculation had no result (its reason on standard error, the other cases
// go on), kExitUsage for a bad case file (nothing written), kExitOutputFailed
// when some file or the JSON could not be written (a closed standard output
// stops the run), 128 + the signal when SIGTERM or SIGINT stopped it.
#pragma once

#include <string_view>

#include "app/batch_options.h"

namespace km {

int run_batch(const BatchOptions& options, std::string_view program_path);

}  // namespace km
