// What `karmitas run` is asked to do.
#pragma once

#include <optional>
#include <string>

#include "platform/machine.h"

namespace km {

enum class ReportEncoding { Cp866, Utf8 };

struct BatchOptions {
  std::string cases_file;
  std::string out_dir = ".";
  bool reports = true;  // false: no report files (with --json: nothing on disk at all)
  bool json = false;  // JSON Lines on standard output
  bool csv = false;   // NAME/profiles.csv
  bool png = false;   // NAME/vybros.png, NAME/rasseiv.png
  bool documents = false;  // NAME/vybros.html, .pdf, NAME/rasseiv.html, .pdf
  bool xlsx = false;       // DIR/results.xlsx
  ReportEncoding encoding = ReportEncoding::Cp866;
  std::optional<TimeOfDay> clock;  // the PNGs' status-bar clock; none: the local time
};

}  // namespace km
