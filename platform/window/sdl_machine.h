// The machine with a window: the 640x480 surface shown through its palette
// at an integer scale (Alt+Enter switches full screen), keys from the
// keyboard (after the codes of a key script, if any), real time, the beep
// through SDL audio, the closing box on standard output.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "platform/machine.h"
#include "platform/shot_writer.h"
#include "platform/surface.h"
#include "platform/window/sdl_beep.h"
#include "platform/window/sdl_keys.h"
#include "platform/window/x11_window.h"
#include "platform/window_settings.h"

namespace km {

class SdlMachine final : public Machine {
 public:
  // Opens the window; fails when there is no display.
  // A scale too large for the desktop is reduced to the largest that fits,
  // with one line on standard error.
  static Result<std::unique_ptr<SdlMachine>> open(const Surface& surface, WindowSettings settings);
  ~SdlMachine() override;

  // Closing the window ends the program as Esc in the main menu does
  // (ProgramExit with the closing screen); so does losing the window or
  // its display, with status 2 and a message.
  int read_key() override;
  // Short waits (a palette fade's steps) show the surface only when a frame
  // is due, at most 60 times a second, so that they last what they say.
  void wait_ms(int milliseconds) override;
  TimeOfDay time_of_day() override;
  void beep() override;
  int beep_count() const override { return beeps_; }
  // Using the text console closes the graphics window.
  TextConsole& console() override;
  void write_stdout(std::string_view text) override;

  // Shows the surface now (when it changed since the last time).
  void present();
  int scale() const { return scale_; }
  bool window_shown() const { return window_shown_; }

 private:
  class WindowConsole;
  SdlMachine(const Surface& surface, WindowSettings settings);
  Result<void> create_window();
  int fitting_scale() const;
  // Handles one event: keys go to the queue; a close request throws.
  void handle(const SDL_Event& event);
  void handle_pending_events();
  // Ends the program (once) when the window or its display is gone.
  void check_window_alive();
  void present_if_due();
  void toggle_fullscreen();
  void hide_window();

  const Surface& surface_;
  WindowSettings settings_;
  std::size_t next_script_code_ = 0;
  TypedKeys keys_;
  std::deque<int> typed_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<X11Window> x11_;
  std::vector<std::uint32_t> frame_;
  std::optional<std::uint64_t> presented_generation_;
  std::uint64_t last_present_ms_ = 0;
  std::uint64_t last_deadline_ms_ = 0;  // when the last timed wait was to end
  int scale_ = 1;
  SDL_Rect windowed_{};  // the window's place before full screen
  bool fullscreen_ = false;
  bool window_shown_ = false;
  bool window_lost_ = false;
  int beeps_ = 0;
  SdlBeeper beeper_;
  std::unique_ptr<TextConsole> console_;
};

}  // namespace km
