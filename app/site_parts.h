// A site over many machines. `karmitas run SITE.toml --part K/N --out DIR`
// of a file of one site computes the K-th slice of its grid's rows, of its
// control points and of its zones' boundary samples (each by position,
// (K-1)·T/N to K·T/N) and writes them as DIR/site.part-K-of-N
// (app/site_part_file.h). `karmitas merge PART... --out DIR` joins the N
// parts of one site, refines the grid maxima between the nodes and finds
// the zones' insides on the whole grid, and writes exactly the outputs of
// one run (write_site_outputs).
#pragma once

#include <string>

#include "app/batch_options.h"
#include "app/batch_stop.h"
#include "cases/site_reader.h"

namespace km {

// The part file of `sc`, the one site of `file` (whose text is `text`).
// Returns the exit status: kExitUsage for the options a part does not take
// (its outputs are the merge's), kExitOutputFailed when the file could not
// be written, 128 + the signal when stopped (no file written).
int run_site_part(const BatchOptions& options, const std::string& file, const std::string& text, const SiteCase& sc,
                  const StopSignals& signals);

// `karmitas merge`: options.cases_files are the part files. Parts of
// different sites, a part given twice, a missing part or a damaged part
// file are refused with one line (kExitUsage), nothing written.
int merge_site_parts(const BatchOptions& options);

}  // namespace km
