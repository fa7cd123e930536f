#include "platform/window_loader.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/shared_object_check.h"

namespace km {
namespace {

constexpr std::string_view kHeadlessHint = "; use --headless to run without a window";

// The libraries the module pulls in that LD_LIBRARY_PATH supplies, checked
// like the module itself.
Result<void> check_libraries_of(const std::filesystem::path& module) {
  if (const std::optional<DamagedLibrary> damaged = damaged_library_of(module))
    return Failure{damaged->path + ", a library of the window module, is damaged: " + damaged->why +
                   std::string(kHeadlessHint)};
  return {};
}

// A library damaged in a way the checks do not see ends the process with
// SIGBUS when the loader or SDL touches it: said in one line, status 2.
extern "C" void loading_fault(int) {
  // A signal handler may use only async-signal-safe calls, hence a fixed text with write and _exit
  // instead of streams and exit; the length leaves out the terminating zero.
  static constexpr char kMessage[] =
      "karmitas: the window module or a library it loads is damaged (a bus error while loading it); "
      "use --headless to run without a window\n";
  (void)!::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  ::_exit(2);
}

// Keeps the SIGBUS handler in place for its own lifetime and puts the previous one back on
// destruction. Copying is deleted, since a copy would restore it a second time.
class LoadingFaultsSaid {
 public:
  LoadingFaultsSaid() {
    struct sigaction said {};
    said.sa_handler = loading_fault;
    sigemptyset(&said.sa_mask);
    ::sigaction(SIGBUS, &said, &saved_);
  }
  ~LoadingFaultsSaid() { ::sigaction(SIGBUS, &saved_, nullptr); }
  LoadingFaultsSaid(const LoadingFaultsSaid&) = delete;
  LoadingFaultsSaid& operator=(const LoadingFaultsSaid&) = delete;

 private:
  struct sigaction saved_ {};
};

}  // namespace

Result<std::unique_ptr<Machine>> open_window_machine(const Surface& surface, WindowSettings settings) {
  std::string places;
  for (const auto& candidate : module_candidates(kWindowModuleName, KARMITAS_WINDOW_MODULE_DIR)) {
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) {
      places += (places.empty() ? "" : ", ") + candidate.string();
      continue;
    }
    if (const Result<void> whole = check_shared_object(candidate.string()); !whole)
      return Failure{candidate.string() + ", the window module, is damaged: " + whole.error() +
                     std::string(kHeadlessHint)};
    KM_TRY(check_libraries_of(candidate));
    const LoadingFaultsSaid said;
    // Kept loaded to the end of the process: the machine's code is in it.
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
      return Failure{std::string("cannot load the window module (") + dlerror() +
                     "); use --headless to run without a window"};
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
