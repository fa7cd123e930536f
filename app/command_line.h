// The program's command line:
//   karmitas [--headless] [--keys FILE] [--shots DIR] [--clock HH:MM] [--scale N]
//            [--case FILE.toml | --own-case] [--documents] [--help] [--version]
//   karmitas run CASES.toml... [--out DIR] [--json] [--csv] [--png] [--documents] [--xlsx] [--encoding cp866|utf-8]
//            [--jobs N] [--part K/N]
//   karmitas merge PART... [--out DIR] [--json] [--xlsx] [--no-reports] [--jobs N] [--memory-limit MIB]
//   karmitas template [site]
//   karmitas map SITE.toml [--site NAME] [--headless] [--keys FILE] [--shots DIR] [--clock HH:MM] [--scale N]
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_options.h"
#include "platform/machine.h"
#include "platform/program_exit.h"

namespace km {

struct CommandLine {
  bool headless = false;
  std::optional<std::string> keys_file;  // "-": standard input
  std::optional<std::string> shots_dir;
  std::optional<TimeOfDay> clock;        // none: the local clock
  int scale = 0;                         // 0: the largest that fits the desktop
  std::optional<std::string> case_file;  // the forms open and keep this case file
  bool own_case = false;                 // ... the user's own one, $XDG_DATA_HOME/karmitas/last.toml
  bool documents = false;                // the forms write each calculation's documents beside its report
  std::optional<BatchOptions> batch;     // `run`: the cases of a file in batch, no screen
  std::optional<BatchOptions> merge;     // `merge`: a site's part files (cases_files) joined
  bool case_template = false;            // `template`: a case file with every key to standard output
  std::optional<std::string> site_map;   // `map`: the map screen of this site file
  std::optional<std::string> site_name;  // `map --site NAME`: which site of a file of many
  bool site_template = false;            // `template site`: a site file instead
};

// Either the options to run with, or the end of the program: --help and
// --version (text for standard output, status 0) or a usage error (text for
// standard error, status 2).
struct CommandLineOutcome {
  std::optional<CommandLine> options;
  int status = kExitNormal;
  std::string out_text;
  std::string err_text;
};

CommandLineOutcome parse_command_line(const std::vector<std::string>& args);
CommandLineOutcome parse_command_line(int argc, const char* const* argv);

// "HH:MM" with 0-23 and 0-59; one or two digits each.
std::optional<TimeOfDay> parse_clock(std::string_view text);

}  // namespace km
