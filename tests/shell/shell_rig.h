// An App on a headless machine fed a list of key codes, for running shell
// screens in-process and reading the surface afterwards.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/headless_machine.h"
#include "platform/key_codes.h"
#include "platform/painter.h"
#include "platform/picture_library.h"
#include "platform/program_exit.h"
#include "platform/surface.h"
#include "shell/app.h"
#include "shell/program_state.h"

namespace km::test {

// Key codes as the machine delivers them; arrows come as 0 and the scan code.
inline constexpr int kEnter = km::keys::kEnter, kEsc = km::keys::kEsc, kBackspace = km::keys::kBackspace;
struct Key {
  std::vector<int> codes;
  Key(int code) : codes{code} {}  // NOLINT: a plain code converts
  Key(std::vector<int> c) : codes(std::move(c)) {}
};
inline const Key kUp{std::vector<int>{km::keys::kExtended, km::keys::kUp}};
inline const Key kDown{std::vector<int>{km::keys::kExtended, km::keys::kDown}};
inline const Key kLeft{std::vector<int>{km::keys::kExtended, km::keys::kLeft}};
inline const Key kRight{std::vector<int>{km::keys::kExtended, km::keys::kRight}};

inline std::vector<int> codes(std::initializer_list<Key> keys) {
  std::vector<int> out;
  for (const Key& k : keys) out.insert(out.end(), k.codes.begin(), k.codes.end());
  return out;
}
// The characters of a text as key codes.
inline std::vector<int> typed(std::string_view text) { return {text.begin(), text.end()}; }
inline std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct ShellRig {
  explicit ShellRig(std::vector<int> key_codes, TimeOfDay clock = {10, 0})
      : surface(std::make_unique<Surface>()),
        g(*surface),
        io(std::move(key_codes), settings_for(clock)),
        app{g, io, pictures, state, {}} {}

  // Runs a screen until it returns or ends the program; the exit status
  // (kExitKeysExhausted when the codes ran out first), or -1 when it returned.
  int run(const std::function<void(App&)>& screen) {
    try {
      screen(app);
      return -1;
    } catch (const ProgramExit& exit) {
      last_exit = exit;
      return exit.status;
    }
  }

  int px(int x, int y) const { return surface->pixel(x, y); }

  static HeadlessSettings settings_for(TimeOfDay clock) {
    HeadlessSettings s;
    s.clock = clock;
    return s;
  }

  std::unique_ptr<Surface> surface;
  Painter g;
  HeadlessMachine io;
  PictureLibrary pictures{"/nonexistent/pelmar.lib"};
  ProgramState state;
  App app;
  ProgramExit last_exit;
};

}  // namespace km::test
