// The entry point the program finds in karmitas-window.so (see
// platform/window_loader.h).
#include "platform/window/sdl_machine.h"
#include "platform/window_loader.h"

// Opens the SDL machine from the given surface and settings and hands ownership out as a raw
// pointer; on failure it copies the reason into `error` and returns nullptr instead.
extern "C" km::Machine* karmitas_open_window(const km::Surface& surface, km::WindowSettings& settings,
                                             std::string& error) {
  static_assert(std::is_same_v<decltype(&karmitas_open_window), km::OpenWindowFunction>);
  km::Result<std::unique_ptr<km::SdlMachine>> opened = km::SdlMachine::open(surface, std::move(settings));
  if (!opened) {
    error = opened.error();
    return nullptr;
  }
  return opened->release();
}
