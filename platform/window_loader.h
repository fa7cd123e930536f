// The window machine lives in a module of its own, karmitas-window.so, which
// alone links SDL: the program loads it only when a window is wanted, so a
// headless run never pays for loading SDL and the libraries it pulls in.
#pragma once

#include <memory>
#include <string>

#include "core/result.h"
#include "platform/machine.h"
#include "platform/surface.h"
#include "platform/window_settings.h"

namespace km {

// The opened window's machine, or why there is none (no display, no module).
// Looks for the module beside the program, then in the installation's
// library directory.
Result<std::unique_ptr<Machine>> open_window_machine(const Surface& surface, WindowSettings settings);

// The module's one entry point: the machine (owned by the caller), or
// nullptr with `error` set. It has C linkage (found by dlsym), so it keeps
// to a raw pointer and a string; open_window_machine makes the Result.
using OpenWindowFunction = Machine* (*)(const Surface& surface, WindowSettings& settings, std::string& error);
inline constexpr const char* kOpenWindowSymbol = "karmitas_open_window";
inline constexpr const char* kWindowModuleName = "karmitas-window.so";

}  // namespace km
