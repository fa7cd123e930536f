#include <cstdio>
#include <exception>

#include "app/program.h"
#include "platform/program_exit.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL opens D-Bus while it looks for a display and cannot shut it down
// (that needs a newer SDL): its caches are not the program's leaks, nor are
// the blocks a Mesa GL driver (*_dri.so, kept loaded to the end by the window
// module) holds.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:_dri.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

int main(int argc, char** argv) {
  try {
    return km::program_main(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "karmitas: %s\n", e.what());
    return km::kExitUsage;
  }
}
