/*
 * Turns a key script into codes, feeds them to a headless machine and runs a screen on the App
 * built around it, so a test gets a ProgramExit back as a value.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "dispersion/smog.h"
#include "emission/vybros.h"
#include "platform/key_script.h"
#include "test_support.h"

namespace km::test {

std::vector<int> keys(std::string_view script) {
  Result<std::vector<int>> parsed = parse_key_script(script);
  // EXPECT, because ASSERT cannot be used in a function that returns a value; the caller goes on
  // with no keys.
  EXPECT_TRUE(parsed.ok()) << "key script line " << (parsed ? "" : parsed.error());
  return parsed ? std::move(*parsed) : std::vector<int>{};
}

std::string test_picture_library() { return locate_picture_library(KARMITAS_BINARY); }

namespace {
HeadlessSettings harness_settings(TimeOfDay clock) {
  HeadlessSettings settings;
  settings.clock = clock;
  return settings;
}
}  // namespace

// Members are built in the header's order, so app, declared last, receives parts that already
// exist.
ScreenHarness::ScreenHarness(std::vector<int> codes, TimeOfDay clock)
    : machine(std::move(codes), harness_settings(clock)),
      pictures(test_picture_library()),
      app{painter, machine, pictures, state, Calculations{run_emission_calculation, run_dispersion_calculation}} {}

std::optional<ProgramExit> ScreenHarness::run(const Screen& screen) {
  try {
    screen(app);
  } catch (const ProgramExit& exit) {
    // Other exceptions pass through to the test.
    return exit;
  }
  return std::nullopt;
}

IndexedImage surface_image(const Surface& surface) {
  IndexedImage image;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.pixels.assign(surface.pixels().begin(), surface.pixels().end());
  return image;
}

}  // namespace km::test
