// The SDL window back-end under SDL's dummy video driver: no
// display server, no real keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "platform/program_exit.h"
#include "platform/shot_writer.h"
#include "platform/window/sdl_machine.h"
#include "test_support.h"

namespace km {
namespace {

// The surface belongs to the fixture, so it outlives the machine each test opens on it.
class WindowBackend : public testing::Test {
 protected:
  // The drivers must be chosen before open starts SDL; the last argument replaces values already
  // set in the environment.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // Gives null after recording the failure, so each test asserts the pointer before using it.
  // Scripted codes are read before keyboard events.
  std::unique_ptr<SdlMachine> open(std::vector<int> script, ShotWriter* shots = nullptr) {
    WindowSettings settings;
    settings.scale = 1;
    settings.clock = TimeOfDay{14, 30};
    settings.script_codes = std::move(script);
    settings.shots = shots;
    Result<std::unique_ptr<SdlMachine>> machine = SdlMachine::open(surface, std::move(settings));
    if (!machine) {
      ADD_FAILURE() << machine.error();
      return nullptr;
    }
    return std::move(*machine);
  }
  Surface surface;
};

TEST_F(WindowBackend, PresentsAndDeliversScriptedThenTypedKeys) {
  test::TempDir dir;
  // Declared before the machine, which is given its address, so it is destroyed after it.
  ShotWriter shots(surface, dir.path().string());
  auto machine = open({13, 0, 80}, &shots);
  ASSERT_TRUE(machine);
  EXPECT_TRUE(machine->window_shown());
  surface.set_pixel(10, 10, 4);
  machine->present();
  machine->wait_ms(3);
  EXPECT_EQ(machine->read_key(), 13);
  EXPECT_EQ(machine->read_key(), 0);
  EXPECT_EQ(machine->read_key(), 80);
  // The count covers everything above: one present, one wait and three reads.
  EXPECT_EQ(shots.count(), 3);

  // After the script, keys come from the keyboard's events.
  SDL_Event key{};
  // One key-down is read as two codes, 0 and then 72, so the three reads below use up two events.
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_UP;
  SDL_PushEvent(&key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL carries typed text as UTF-8 in a fixed array, hence the bounded copy; Я comes out as the
  // single CP866 code 0x9F.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Я");
  SDL_PushEvent(&text);
  EXPECT_EQ(machine->read_key(), 0);
  EXPECT_EQ(machine->read_key(), 72);
  EXPECT_EQ(machine->read_key(), 0x9F);
  // The hour comes from the clock set in open, 14:30, not from the system.
  EXPECT_EQ(machine->time_of_day().hour, 14);
}

TEST_F(WindowBackend, AltEnterIsNotAKeyOfTheProgram) {
  auto machine = open({});
  ASSERT_TRUE(machine);
  SDL_Event toggle{};
  toggle.type = SDL_KEYDOWN;
  toggle.key.keysym.sym = SDLK_RETURN;
  toggle.key.keysym.mod = KMOD_LALT;
  // Queued first, so read_key meets the toggle before the plain Enter.
  SDL_PushEvent(&toggle);
  SDL_Event enter{};
  enter.type = SDL_KEYDOWN;
  enter.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&enter);
  EXPECT_EQ(machine->read_key(), 13);
}

TEST_F(WindowBackend, ClosingTheWindowEndsLikeEscInTheMainMenu) {
  auto machine = open({});
  ASSERT_TRUE(machine);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  try {
    machine->read_key();
    // FAIL marks the test as failed and returns, so reaching it means no ProgramExit was thrown.
    FAIL() << "read_key returned after the window closed";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, kExitNormal);
    EXPECT_TRUE(exit.closing_screen);
  }
}

TEST_F(WindowBackend, BeepIsCountedWithoutAnAudioDevice) {
  auto machine = open({});
  ASSERT_TRUE(machine);
  machine->beep();
  EXPECT_EQ(machine->beep_count(), 1);
}

TEST(WindowProgram, RunsUnderTheDummyDriverWithAKeyScript) {
  test::TempDir dir;
  const auto keys = dir.path() / "keys.txt";
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the program starts.
  std::ofstream(keys) << "{Enter}{Esc}";
  test::RunOptions options;
  options.args = {"--keys", keys.string(), "--shots", (dir.path() / "shots").string(), "--clock", "10:00"};
  // This test does not use the fixture, so it names the dummy drivers for the child process
  // itself.
  options.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
  const auto run = test::run_binary(options);
  EXPECT_EQ(run.status, 0) << run.err;
  // The shots path is given in full because the program runs in a temporary directory of its own.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "shots" / "0003.png"));
}

}  // namespace
}  // namespace km
