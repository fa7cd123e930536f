// The machine without a window: keys come from a list of codes (a key
// script), time is virtual (waits cost no real time), beeps are counted and
// nothing is shown. Used by --headless and, in-process, by the tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/memory_console.h"
#include "platform/shot_writer.h"

namespace km {

struct HeadlessSettings {
  // The time of day the program reads; none: the local clock.
  std::optional<TimeOfDay> clock = TimeOfDay{10, 0};
  // The closing box; none: kept in memory (memory_console()).
  std::unique_ptr<TextConsole> console;
  // true: write_stdout goes to standard output; false: kept in stdout_text().
  bool echo_stdout = false;
  // Takes a shot before each code is delivered; none: no shots.
  ShotWriter* shots = nullptr;
};

class HeadlessMachine final : public Machine {
 public:
  explicit HeadlessMachine(std::vector<int> codes, HeadlessSettings settings = {});

  // The next code of the script; when none is left, ends the program with
  // status 3 ("key script exhausted").
  int read_key() override;
  void wait_ms(int milliseconds) override;
  TimeOfDay time_of_day() override;
  // Counts, and takes its 100 ms of virtual time.
  void beep() override;
  int beep_count() const override { return beeps_; }
  TextConsole& console() override { return *console_; }
  void write_stdout(std::string_view text) override;

  // Virtual milliseconds waited so far.
  std::int64_t elapsed_ms() const { return elapsed_ms_; }
  std::size_t codes_read() const { return next_; }
  std::size_t codes_left() const { return codes_.size() - next_; }
  // The in-memory console, or nullptr when the settings gave another.
  MemoryConsole* memory_console() { return memory_console_; }
  const std::string& stdout_text() const { return stdout_text_; }

 private:
  std::vector<int> codes_;
  std::size_t next_ = 0;
  std::optional<TimeOfDay> clock_;
  std::unique_ptr<TextConsole> console_;
  MemoryConsole* memory_console_ = nullptr;
  bool echo_stdout_;
  ShotWriter* shots_;
  std::int64_t elapsed_ms_ = 0;
  int beeps_ = 0;
  std::string stdout_text_;
};

}  // namespace km
