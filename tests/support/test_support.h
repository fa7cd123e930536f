// Helpers shared by the tests: running the program headless in a scratch
// directory, reading its PNG shots back as colour indices, and an in-process
// set of everything a screen needs (surface, painter, headless machine,
// pictures, program state, App).
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/headless_machine.h"
#include "platform/painter.h"
#include "platform/pcx.h"
#include "platform/picture_library.h"
#include "platform/program_exit.h"
#include "platform/surface.h"
#include "shell/app.h"
#include "shell/program_state.h"

namespace km::test {

// Whole files as bytes.
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view text);

// A fresh directory under the system's temporary directory, removed with the
// last owner (kept when KARMITAS_KEEP_TEMP is set, for a look after a failure).
class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "karmitas-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int status = -1;  // the exit status; -1 when killed (a timeout or a signal)
  bool timed_out = false;
  std::string out;                   // standard output
  std::string err;                   // standard error
  std::vector<std::string> shots;    // shot files in order
  std::filesystem::path workdir;     // where the program ran (report files land here)
  std::shared_ptr<TempDir> scratch;  // keeps the temporary directories alive
};

struct RunOptions {
  std::vector<std::string> args;                                        // after the program name, as given
  std::string workdir;                                                  // empty: a fresh temporary directory
  std::vector<std::pair<std::string, std::optional<std::string>>> env;  // set (value) or unset (nullopt)
  std::optional<std::string> stdin_text;                                // none: /dev/null
  std::chrono::seconds timeout{60};
};

// Runs KARMITAS_BINARY with `options` exactly; stdout/stderr captured.
RunResult run_binary(const RunOptions& options);

// Runs the program headless on a key script:
//   karmitas --headless --keys FILE --shots DIR --clock 10:00 <extra_args>
// (no --clock 10:00 or --shots DIR of its own when extra_args give them; the
// shots are listed from wherever they went) in `workdir`, by default a
// fresh temporary directory; the program finds pelmar.lib beside itself.
RunResult run_karmitas(const std::string& script, const std::vector<std::string>& extra_args = {},
                       const std::string& workdir = "");

// Reads a paletted PNG (a shot) back as colour indices; nothing when the file
// is missing, not a PNG or not paletted.
std::optional<IndexedImage> read_png_indices(const std::string& path);
// The PNG's palette, 8-bit channels.
std::optional<std::vector<Rgb8>> read_png_palette(const std::string& path);

// Key codes of a key script (see platform/key_script.h); fails the test on a
// malformed script.
std::vector<int> keys(std::string_view script);

// Everything a screen needs, in-process: keys from `codes`, clock 10:00,
// virtual time, closing box and standard output kept in memory. The App has
// the real calculations wired (run_emission_calculation, run_dispersion_calculation); tests may replace them.
struct ScreenHarness {
  explicit ScreenHarness(std::vector<int> codes, TimeOfDay clock = {10, 0});
  explicit ScreenHarness(std::string_view script, TimeOfDay clock = {10, 0}) : ScreenHarness(keys(script), clock) {}

  // Runs a screen; gives the ProgramExit that ended it, or nothing when it returned.
  std::optional<ProgramExit> run(const Screen& screen);
  // The same as an exit status (kExitKeysExhausted when the codes ran out
  // first), or -1 when the screen returned.
  int exit_status(const Screen& screen) {
    const std::optional<ProgramExit> exit = run(screen);
    return exit ? exit->status : -1;
  }

  Surface surface;
  Painter painter{surface};
  HeadlessMachine machine;
  PictureLibrary pictures;
  ProgramState state;
  App app;

  MemoryConsole& console() { return *machine.memory_console(); }
  std::uint8_t pixel(int x, int y) const { return surface.pixel(x, y); }
};

// The surface as an IndexedImage (for comparing with shots and goldens).
IndexedImage surface_image(const Surface& surface);

// The picture library the tests use: the one beside the built program.
std::string test_picture_library();

}  // namespace km::test
