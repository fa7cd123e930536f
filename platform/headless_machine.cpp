/*
 * Hands out scripted codes through a cursor and adds waits to a counter instead of sleeping. Beeps
 * advance that same counter, but the time of day ignores it: a set clock stays put however long
 * the program waits.
 */
#include "platform/headless_machine.h"

#include <cstdio>

#include "platform/program_exit.h"
#include "platform/wall_clock.h"

namespace km {

HeadlessMachine::HeadlessMachine(std::vector<int> codes, HeadlessSettings settings)
    : codes_(std::move(codes)),
      clock_(settings.clock),
      console_(std::move(settings.console)),
      echo_stdout_(settings.echo_stdout),
      shots_(settings.shots) {
  if (!console_) {
    // The raw pointer is taken before the move; console_ owns the object, so both live equally
    // long.
    auto memory = std::make_unique<MemoryConsole>();
    memory_console_ = memory.get();
    console_ = std::move(memory);
  }
}

int HeadlessMachine::read_key() {
  // Checked before the shot, so an exhausted script writes none.
  if (next_ >= codes_.size()) throw ProgramExit{kExitKeysExhausted, false, "key script exhausted"};
  if (shots_) shots_->write_next();
  return codes_[next_++];
}

void HeadlessMachine::wait_ms(int milliseconds) {
  if (milliseconds > 0) elapsed_ms_ += milliseconds;
}

TimeOfDay HeadlessMachine::time_of_day() { return clock_ ? *clock_ : local_time_of_day(); }

void HeadlessMachine::beep() {
  ++beeps_;
  wait_ms(100);
}

void HeadlessMachine::write_stdout(std::string_view text) {
  if (echo_stdout_) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  } else {
    stdout_text_.append(text);
  }
}

}  // namespace km
