// The services a screen uses besides drawing: keyboard, time, speaker,
// text console and standard output. Two back-ends implement it: the SDL
// window and the headless machine (key script, virtual time).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace km {

struct TimeOfDay {
  int hour = 0;    // 0-23
  int minute = 0;  // 0-59
};

// The text screen of the closing box: clear, then strings at (column, row),
// both counted from 1. Texts are CP866.
class TextConsole {
 public:
  virtual ~TextConsole() = default;
  virtual void clear() = 0;
  virtual void write_at(int column, int row, std::string_view cp866_text) = 0;
};

class Machine {
 public:
  virtual ~Machine() = default;

  // Shows the surface if it changed, writes a shot when shots are on, then
  // blocks for the next key code: 0 then the scan code for extended keys.
  // Ends the program (throws ProgramExit) when the key script is used up
  // headless, or when the window is closed.
  virtual int read_key() = 0;

  // Shows the surface if it changed, then waits; headless waits cost no real time.
  virtual void wait_ms(int milliseconds) = 0;
  void wait_s(int seconds) { wait_ms(seconds * 1000); }

  virtual TimeOfDay time_of_day() = 0;

  // The editors' 100 ms speaker tone.
  virtual void beep() = 0;
  virtual int beep_count() const = 0;

  virtual TextConsole& console() = 0;

  // Formatted text the program writes to standard output.
  virtual void write_stdout(std::string_view text) = 0;
};

}  // namespace km
