#include "platform/window/sdl_machine.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/text/utf8_cut.h"
#include "platform/program_exit.h"
#include "platform/text_console.h"
#include "platform/wall_clock.h"
#include "platform/window/letterbox.h"
#include "platform/window/sdl_keys.h"

namespace km {

// Forwards to the real console, closing the window first: the closing box
// is shown on the text screen, as after the graphics display is closed.
class SdlMachine::WindowConsole final : public TextConsole {
 public:
  WindowConsole(SdlMachine& machine, std::unique_ptr<TextConsole> inner)
      : machine_(machine), inner_(std::move(inner)) {}
  void clear() override {
    machine_.hide_window();
    inner_->clear();
  }
  void write_at(int column, int row, std::string_view text) override {
    machine_.hide_window();
    inner_->write_at(column, row, text);
  }

 private:
  SdlMachine& machine_;
  std::unique_ptr<TextConsole> inner_;
};

namespace {

// One frame of a 60 Hz display.
constexpr std::uint64_t kFrameMs = 16;

constexpr const char* kTitle = "КАРМИТАС";

#if defined(__SANITIZE_ADDRESS__)
// Mesa's DRI driver holds a few blocks from its own globals to the end, and
// is unloaded when SDL shuts GL down: the leak checker, run at exit, would
// then see those blocks unreferenced, from an unknown library. Kept mapped,
// they stay reachable (and any real leak of a driver is told by its name,
// see app/main.cpp).
void keep_gl_drivers_mapped() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#endif

bool env_set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// An environment variable's value for a message: quoted, control
// characters as \xNN, cut (between characters) when long.
std::string quoted_value(const char* name) {
  std::string out = "\"";
  for (char c : utf8_prefix(std::getenv(name), 64)) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7F) {
      out += c;
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", b);
    out += hex;
  }
  return out + (std::strlen(std::getenv(name)) > 64 ? "...\"" : "\"");
}

// The displays the environment names for SDL to open, as "\":9\" named by
// DISPLAY", either or both; empty when a video driver is named.
std::string displays_named() {
  if (env_set("SDL_VIDEODRIVER")) return "";
  std::string named;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!env_set(name)) continue;
    if (!named.empty()) named += " or ";
    named += quoted_value(name) + " named by " + name;
  }
  return named;
}

}  // namespace

SdlMachine::SdlMachine(const Surface& surface, WindowSettings settings)
    : surface_(surface), settings_(std::move(settings)), frame_(kScreenWidth * kScreenHeight) {
  std::unique_ptr<TextConsole> inner = std::move(settings_.console);
  if (!inner) inner = std::make_unique<StreamTextConsole>(stdout, stdout_is_terminal());
  console_ = std::make_unique<WindowConsole>(*this, std::move(inner));
}

Result<std::unique_ptr<SdlMachine>> SdlMachine::open(const Surface& surface, WindowSettings settings) {
  // An explicit SDL video driver (offscreen, dummy, ...) needs no display server.
  if (!env_set("SDL_VIDEODRIVER") && !env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY"))
    return Failure{
        "no display available (DISPLAY and WAYLAND_DISPLAY are unset); use --headless to run without a window"};
  std::unique_ptr<SdlMachine> machine(new SdlMachine(surface, std::move(settings)));
  KM_TRY(machine->create_window());
  return machine;
}

// The largest integer scale whose window fits the usable desktop area.
int SdlMachine::fitting_scale() const {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 1;
    usable.w = mode.w;
    usable.h = mode.h;
  }
  // Leave room for the window's title bar and borders.
  return std::max(1, whole_scale_within(usable.w, usable.h - 40));
}

Result<void> SdlMachine::create_window() {
  // Only the display server the environment names is tried, so an
  // unreachable one fails with our message alone.
  if (!env_set("SDL_VIDEODRIVER")) {
    if (env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (env_set("WAYLAND_DISPLAY") && !env_set("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string displays = displays_named();
    if (!displays.empty())
      return Failure{"cannot open the display " + displays + " (" + SDL_GetError() +
                     "); use --headless to run without a window"};
    return Failure{std::string("cannot open a window (") + SDL_GetError() +
                   "); use --headless to run without a window"};
  }
  // When the display server cannot be reached SDL falls back to drivers
  // nobody sees (offscreen, the console framebuffer); a window there would
  // wait for keys forever. Those are used only when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!env_set("SDL_VIDEODRIVER") && driver != "x11" && driver != "wayland")
    return Failure{"cannot reach the display " + displays_named() + " (SDL video driver \"" + driver +
                   "\"); use --headless to run without a window"};
  const int fits = fitting_scale();
  scale_ = settings_.scale > 0 ? std::min(settings_.scale, fits) : fits;
  if (settings_.scale > fits)
    std::fprintf(stderr, "karmitas: --scale %d does not fit the desktop; using %d, the largest that fits\n",
                 settings_.scale, scale_);
  // Made for OpenGL from the start where it can be, so that the renderer
  // does not replace the window (a second window flashing up).
  for (const Uint32 flags : {Uint32{SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL}, Uint32{SDL_WINDOW_RESIZABLE}}) {
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale_,
                               kScreenHeight * scale_, flags);
    if (window_ != nullptr) break;
  }
  // No vsync: a present must not hold a 3 ms fade step for a whole frame.
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ != nullptr)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
  if (texture_ == nullptr)
    return Failure{std::string("cannot open a window (") + SDL_GetError() +
                   "); use --headless to run without a window"};
  x11_ = std::make_unique<X11Window>(window_);
  x11_->set_legacy_title(kTitle);
  SDL_StartTextInput();
  window_shown_ = true;
  return {};
}

SdlMachine::~SdlMachine() {
  beeper_.close();
  // A window or display that is gone cannot be taken down in order (SDL
  // would wait for its unmapping forever); it ends with the process.
  if (window_lost_ || (x11_ && x11_->gone())) return;
  x11_.reset();
#if defined(__SANITIZE_ADDRESS__)
  keep_gl_drivers_mapped();
#endif
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

void SdlMachine::present() {
  if (!window_shown_ || window_lost_) return;
  if (presented_generation_ == surface_.generation()) return;
  std::uint32_t colours[16];
  for (int i = 0; i < 16; ++i) {
    const Rgb8 c = surface_.colour_of(i);
    colours[i] = 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
  }
  const auto& pixels = surface_.pixels();
  for (std::size_t i = 0; i < pixels.size(); ++i) frame_[i] = colours[pixels[i] & 15];
  SDL_UpdateTexture(texture_, nullptr, frame_.data(), kScreenWidth * 4);
  // Pixels stay square and sharp: a whole multiple, centred, black around,
  // worked out from the window's present size (windowed or full screen).
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PixelRect place = letterbox(width, height);
  const SDL_Rect target{place.x, place.y, place.w, place.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  presented_generation_ = surface_.generation();
  last_present_ms_ = SDL_GetTicks64();
}

void SdlMachine::present_if_due() {
  if (SDL_GetTicks64() >= last_present_ms_ + kFrameMs) present();
}

void SdlMachine::toggle_fullscreen() {
  if (window_lost_) return;
  if (!fullscreen_) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    if (x11_->attached() && !x11_->manager_does_full_screen()) {
      // No window manager, or one that knows no full-screen state: the
      // window covers its display itself.
      SDL_Rect bounds{};
      if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return;
      x11_->cover(bounds, windowed_.w, windowed_.h);
    } else {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    fullscreen_ = true;
  } else {
    if (x11_->covering()) {
      x11_->uncover();
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      // Some window managers leave the window at the desktop's size.
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    }
    fullscreen_ = false;
  }
  presented_generation_.reset();
}

void SdlMachine::hide_window() {
  if (!window_shown_) return;
  window_shown_ = false;
  if (window_lost_) return;
  SDL_StopTextInput();
  SDL_HideWindow(window_);
}

void SdlMachine::check_window_alive() {
  if (window_lost_ || !x11_->gone()) return;
  window_lost_ = true;
  throw ProgramExit{kExitUsage, true, "the window was destroyed or the connection to its display was lost"};
}

void SdlMachine::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: throw ProgramExit{kExitNormal, true, {}};
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramExit{kExitNormal, true, {}};
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        presented_generation_.reset();
      break;
    case SDL_SYSWMEVENT:
      if (event.syswm.msg != nullptr) x11_->note(*event.syswm.msg);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const Uint16 mod = event.key.keysym.mod;
      if (is_fullscreen_toggle(key, mod)) {
        if (!event.key.repeat) toggle_fullscreen();
        break;
      }
      for (int code : keys_.key_down(key, mod)) typed_.push_back(code);
      break;
    }
    case SDL_TEXTINPUT:
      // Alt+letter and Ctrl+letter are not typed text of the program (AltGr is).
      if ((SDL_GetModState() & (KMOD_LALT | KMOD_CTRL)) != 0) break;
      for (int code : keys_.text(event.text.text)) typed_.push_back(code);
      break;
    default: break;
  }
  check_window_alive();
}

void SdlMachine::handle_pending_events() {
  if (window_lost_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  check_window_alive();
}

int SdlMachine::read_key() {
  last_deadline_ms_ = 0;  // a wait after a key counts from its own start
  int code;
  if (next_script_code_ < settings_.script_codes.size()) {
    present();
    handle_pending_events();
    code = settings_.script_codes[next_script_code_++];
  } else {
    // No key can come from a window that is gone.
    if (window_lost_) throw ProgramExit{kExitUsage, false, {}};
    while (typed_.empty()) {
      present();
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 100)) handle(event);
      check_window_alive();
    }
    code = typed_.front();
    typed_.pop_front();
  }
  if (settings_.shots) settings_.shots->write_next();
  return code;
}

void SdlMachine::wait_ms(int milliseconds) {
  const Uint64 length = static_cast<Uint64>(std::max(0, milliseconds));
  // A wait that follows another at once (the steps of a fade) counts from
  // the end of that one, so the time a present takes inside a step is made
  // up in the next steps: 64 steps of 3 ms take 192 ms.
  const Uint64 called = SDL_GetTicks64();
  const bool follows = last_deadline_ms_ != 0 && called < last_deadline_ms_ + kFrameMs;
  const Uint64 deadline = (follows ? std::min(called, last_deadline_ms_) : called) + length;
  last_deadline_ms_ = deadline;
  // A wait of a frame or more is shown at once; shorter ones only when a
  // frame is due, so a fade of 3 ms steps takes 64 x 3 ms, not 64 frames.
  if (length >= kFrameMs)
    present();
  else
    present_if_due();
  for (;;) {
    const Uint64 now = SDL_GetTicks64();
    if (now >= deadline) break;
    if (window_lost_) {
      SDL_Delay(static_cast<Uint32>(deadline - now));
      break;
    }
    SDL_Event event;
    // Keys pressed meanwhile wait in the queue, as in a keyboard buffer.
    if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now))) handle(event);
    check_window_alive();
  }
}

TimeOfDay SdlMachine::time_of_day() { return settings_.clock ? *settings_.clock : local_time_of_day(); }

void SdlMachine::beep() {
  ++beeps_;
  beeper_.beep();
  wait_ms(100);
}

TextConsole& SdlMachine::console() { return *console_; }

void SdlMachine::write_stdout(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace km
