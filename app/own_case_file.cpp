/*
 * Finds the user's data directory from two environment values, makes the program's directory in it
 * and writes a starting case file when none is there. A file already present is left untouched, so
 * calling this at each start keeps earlier values.
 */
#include "app/own_case_file.h"

#include <filesystem>

#include "cases/case_writer.h"
#include "platform/report_file.h"

namespace km {

Result<std::string> own_case_file(const char* xdg_data_home, const char* home) {
  namespace fs = std::filesystem;
  fs::path data;
  // An empty path is not absolute, so an empty XDG_DATA_HOME falls through to HOME: /home/u gives
  // /home/u/.local/share/karmitas/last.toml.
  if (xdg_data_home != nullptr && fs::path(xdg_data_home).is_absolute())
    data = xdg_data_home;
  else if (home != nullptr && fs::path(home).is_absolute())
    data = fs::path(home) / ".local" / "share";
  else
    return Failure{"--own-case: neither XDG_DATA_HOME nor HOME names a directory"};
  const fs::path dir = data / "karmitas";
  const fs::path file = dir / "last.toml";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Failure{dir.string() + ": cannot make the directory: " + ec.message()};
  // symlink_status looks at the link itself, so a link whose target is missing counts as present
  // and is not replaced.
  if (!fs::exists(fs::symlink_status(file, ec))) {
    const std::string heading =
        case_file_text(std::nullopt, std::nullopt,
                       "КАРМИТАС: your own case file (karmitas --own-case, as the desktop entry starts it).\n"
                       "The forms keep their values here after every calculation and when Esc ends the\n"
                       "program; comments and blank lines you add stay.");
    if (const Result<void> written = replace_report_file(file.string(), heading); !written)
      return Failure{file.string() + ": cannot write it"};
  }
  return file.string();
}

}  // namespace km
