// What `karmitas run` is asked to do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace km {

enum class ReportEncoding { Cp866, Utf8 };

// The K-th of N equal slices of the run's cases by position (K from 1).
struct BatchPart {
  std::size_t k = 1;
  std::size_t n = 1;
};

struct BatchOptions {
  std::vector<std::string> cases_files;  // in the order given; their cases run in this order
  std::string out_dir = ".";
  bool reports = true;     // false: no report files (with --json: nothing on disk at all)
  bool json = false;       // JSON Lines on standard output
  bool csv = false;        // NAME/profiles.csv
  bool png = false;        // NAME/vybros.png, NAME/rasseiv.png
  bool documents = false;  // NAME/vybros.html, .pdf, NAME/rasseiv.html, .pdf
  bool xlsx = false;       // DIR/results.xlsx
  ReportEncoding encoding = ReportEncoding::Cp866;
  std::optional<TimeOfDay> clock;  // the PNGs' status-bar clock; none: the local time
  unsigned jobs = 0;               // threads computing cases; 0: one per core
  BatchPart part;
  std::vector<std::string> given;  // the options given, as written ("--csv"): what a site run refuses
  std::uint64_t memory_limit = 0;  // bytes a site may ask for (--memory-limit); 0: the default (cases/site_memory.h)

  // Whether each case writes files of its own, and whether the run puts any
  // file into the output directory.
  bool writes_case_files() const { return reports || csv || png || documents; }
  bool writes_files() const { return writes_case_files() || xlsx; }
};

}  // namespace km
