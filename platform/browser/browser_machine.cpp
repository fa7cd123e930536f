#include "platform/browser/browser_machine.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/browser/page_bridge.h"
#include "platform/program_exit.h"
#include "platform/wall_clock.h"

namespace km {
namespace {

// One frame of the page at 60 Hz: waits shorter than this (the fade steps)
// hand the page a frame only when one is due.
constexpr double kFrameMs = 16;
// A wait that starts this soon after the previous one was meant to end
// continues its schedule.
constexpr double kScheduleSlackMs = 50;

}  // namespace

BrowserMachine::BrowserMachine(const Surface& surface, std::optional<TimeOfDay> clock)
    : surface_(surface), clock_(clock), frame_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4) {}

bool BrowserMachine::present() {
  if (presented_generation_ == surface_.generation()) return false;
  std::uint8_t colours[16][4];
  for (int i = 0; i < 16; ++i) {
    const Rgb8 c = surface_.colour_of(i);
    colours[i][0] = c.r;
    colours[i][1] = c.g;
    colours[i][2] = c.b;
    colours[i][3] = 255;
  }
  const auto& pixels = surface_.pixels();
  std::uint8_t* out = frame_.data();
  for (std::uint8_t index : pixels) {
    const std::uint8_t* c = colours[index & 15];
    out[0] = c[0];
    out[1] = c[1];
    out[2] = c[2];
    out[3] = c[3];
    out += 4;
  }
  karmitas_page_present(frame_.data());
  presented_generation_ = surface_.generation();
  last_present_ms_ = karmitas_page_now_ms();
  return true;
}

int BrowserMachine::read_key() {
  present();
  for (;;) {
    const int code = karmitas_page_next_code();
    if (code >= 0) return code;
    if (code == kPageEndsRun) throw ProgramExit{kExitNormal, false, {}};
    karmitas_page_wait_for_key();
  }
}

void BrowserMachine::wait_ms(int milliseconds) {
  const double now = karmitas_page_now_ms();
  const double start = now - scheduled_end_ms_ < kScheduleSlackMs ? std::min(now, scheduled_end_ms_) : now;
  const double end = start + std::max(0, milliseconds);
  scheduled_end_ms_ = end;
  const bool presented = (milliseconds >= kFrameMs || now - last_present_ms_ >= kFrameMs) && present();
  // Behind the schedule the wait is over at once, unless a new frame went to
  // the canvas: the browser shows it only while the program sleeps.
  if (end <= karmitas_page_now_ms() && !presented) return;
  do {
    const double left = end - karmitas_page_now_ms();
    emscripten_sleep(left > 0 ? static_cast<unsigned>(std::ceil(left)) : 0);
  } while (karmitas_page_now_ms() < end);
}

TimeOfDay BrowserMachine::time_of_day() { return clock_ ? *clock_ : local_time_of_day(); }

void BrowserMachine::beep() {
  ++beeps_;
  karmitas_page_beep();
  wait_ms(100);
}

void BrowserMachine::write_stdout(std::string_view text) {
  karmitas_page_stdout(text.data(), static_cast<int>(text.size()));
}

void BrowserMachine::PageConsole::clear() {
  screen_.clear();
  show();
}

void BrowserMachine::PageConsole::write_at(int column, int row, std::string_view cp866_text) {
  screen_.write_at(column, row, cp866_text);
  show();
}

void BrowserMachine::PageConsole::show() const {
  std::string text;
  const int last_row = screen_.rows().empty() ? 0 : screen_.rows().rbegin()->first;
  for (int row = 1; row <= last_row; ++row) {
    text += screen_.row_utf8(row);
    text += '\n';
  }
  karmitas_page_show_text(text.c_str());
}

}  // namespace km
