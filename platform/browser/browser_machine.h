// The machine in a web browser: the 640x480 surface shown through its
// palette on the page's canvas, keys from the page's keyboard events, real
// time through Asyncify sleeps (the page keeps running while the program
// waits), the beep through Web Audio, the closing box as text on the page.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/machine.h"
#include "platform/memory_console.h"
#include "platform/surface.h"

namespace km {

class BrowserMachine final : public Machine {
 public:
  // `clock`: the time of day the program shows; none: the browser's local time.
  BrowserMachine(const Surface& surface, std::optional<TimeOfDay> clock);

  // Ends the program (ProgramExit, no closing box) when the page ends the run.
  int read_key() override;
  void wait_ms(int milliseconds) override;
  TimeOfDay time_of_day() override;
  void beep() override;
  int beep_count() const override { return beeps_; }
  // Writing to it closes the canvas and shows the text screen on the page.
  TextConsole& console() override { return console_; }
  void write_stdout(std::string_view text) override;

 private:
  class PageConsole final : public TextConsole {
   public:
    void clear() override;
    void write_at(int column, int row, std::string_view cp866_text) override;

   private:
    void show() const;
    MemoryConsole screen_;
  };

  // Hands the page a new frame when the surface changed since the last one;
  // true when it did.
  bool present();

  const Surface& surface_;
  std::optional<TimeOfDay> clock_;
  std::vector<std::uint8_t> frame_;
  std::optional<std::uint64_t> presented_generation_;
  double last_present_ms_ = 0;
  // Where the last timed wait was meant to end: a wait that starts right
  // after it counts from there, so the browser's late timers do not add up
  // over the many short steps of a fade.
  double scheduled_end_ms_ = 0;
  int beeps_ = 0;
  PageConsole console_;
};

}  // namespace km
