// The program's entry in a web browser. The page calls karmitas_run once per
// run (again after "start again" or "open case"): the same shell as the
// native program, on the browser machine, with the reports and the forms'
// case file (as with --case FILE) in the in-memory file system.
#include <emscripten.h>

#include <optional>
#include <string>

#include "app/case_keeper.h"
#include "app/shell_run.h"
#include "platform/browser/browser_keys.h"
#include "platform/browser/browser_machine.h"
#include "platform/browser/page_bridge.h"
#include "platform/painter.h"
#include "platform/picture_library.h"
#include "platform/program_exit.h"
#include "platform/surface.h"
#include "shell/app.h"
#include "shell/program_state.h"

namespace {

// Bits of the page's modifier mask.
constexpr int kCtrl = 1, kAlt = 2, kMeta = 4, kAltGraph = 8, kKeypadDecimal = 16;

}  // namespace

extern "C" {

// Runs the program to its end; returns the exit status. A clock hour below
// 0 means the browser's local time. `case_path`: the forms' case file (a
// missing one is created at the first write).
EMSCRIPTEN_KEEPALIVE int karmitas_run(int clock_hour, int clock_minute, const char* case_path) {
  using namespace km;
  std::optional<TimeOfDay> clock;
  if (clock_hour >= 0) clock = TimeOfDay{clock_hour, clock_minute};
  ProgramState state;
  Result<CaseKeeper> case_file = CaseKeeper::open(case_path, state);
  if (!case_file) {
    karmitas_page_show_text(("karmitas: " + case_file.error() + "\n").c_str());
    return kExitUsage;
  }
  Surface surface;
  Painter painter(surface);
  BrowserMachine machine(surface, clock);
  PictureLibrary pictures(locate_picture_library("karmitas"));
  App app{painter, machine, pictures, state, program_calculations(&*case_file)};
  return run_shell(app, &*case_file, [](const std::string& line) {
    karmitas_page_stderr(line.data(), static_cast<int>(line.size()));
  });
}

// The codes of a key event (its `key` value and modifier mask) into
// codes[0..1]; returns how many, 0 for a key the page leaves to the browser.
EMSCRIPTEN_KEEPALIVE int karmitas_codes_for_key(const char* key, int modifiers, int* codes) {
  const km::ShortcutModifiers mods{(modifiers & kCtrl) != 0, (modifiers & kAlt) != 0, (modifiers & kMeta) != 0,
                                   (modifiers & kAltGraph) != 0};
  const std::vector<int> found = km::codes_for_browser_key(key, mods, (modifiers & kKeypadDecimal) != 0);
  for (std::size_t i = 0; i < found.size() && i < 2; ++i) codes[i] = found[i];
  return static_cast<int>(found.size() < 2 ? found.size() : 2);
}

}  // extern "C"
