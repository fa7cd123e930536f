// The program's exit statuses, named once for every entry, and the one
// exception to the Result idiom (core/result.h): ProgramExit, thrown to end
// the program from deep inside a screen (Esc in a field editor, a closed
// window, a used-up key script) and caught where the shell runs, which then
// shows the closing screen.
#pragma once

#include <string>

namespace km {

enum ExitStatus : int {
  kExitNormal = 0,
  kExitEditorEscape = 1,
  kExitUsage = 2,
  kExitKeysExhausted = 3,
  kExitCaseRefused = 4,   // `run`: some case's calculation had no result
  kExitOutputFailed = 5,  // `run`: some output file could not be written
};

struct ProgramExit {
  int status = kExitNormal;
  // true: the graphics screen is closed and the closing box `draw_closing_screen` is shown
  // before the program ends.
  bool closing_screen = false;
  std::string message;  // for standard error; empty for none
};

}  // namespace km
