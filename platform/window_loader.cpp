#include "platform/window_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace km {
namespace {

// Where the module may be: beside the program (the build tree) and in the
// installation's library directory (relative to the program's bin/).
std::vector<std::filesystem::path> module_candidates() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {kWindowModuleName};
  const fs::path dir = self.parent_path();
  const fs::path lib_dir = KARMITAS_WINDOW_MODULE_DIR;
  return {dir / kWindowModuleName,
          (lib_dir.is_absolute() ? lib_dir : dir / ".." / lib_dir).lexically_normal() / kWindowModuleName};
}

}  // namespace

Result<std::unique_ptr<Machine>> open_window_machine(const Surface& surface, WindowSettings settings) {
  std::string places;
  for (const auto& candidate : module_candidates()) {
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) {
      places += (places.empty() ? "" : ", ") + candidate.string();
      continue;
    }
    // Kept loaded to the end of the process: the machine's code is in it.
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
      return Failure{std::string("cannot load the window module (") + dlerror() + "); use --headless to run without a window"};
    auto open = reinterpret_cast<OpenWindowFunction>(dlsym(module, kOpenWindowSymbol));
    if (open == nullptr)
      return Failure{candidate.string() + " is not the window module; use --headless to run without a window"};
    std::string error;
    std::unique_ptr<Machine> machine(open(surface, settings, error));
    if (!machine) return Failure{std::move(error)};
    return machine;
  }
  return Failure{"the window module is missing (looked for " + places + "); use --headless to run without a window"};
}

}  // namespace km
