/*
 * Runs a machine from a list of scripted key codes and checks what it records of time, beeps, text
 * and screenshots. Each test builds a HeadlessMachine, calls it as a program would, and reads the
 * results back through its counters, its stdout text and its memory console. Settings are moved
 * into the machine, but the ShotWriter goes in as a pointer and refers to a Surface, so both are
 * declared before the machine and outlive it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless_machine.h"
#include "platform/program_exit.h"
#include "platform/shot_writer.h"
#include "test_support.h"

namespace km {
namespace {

TEST(HeadlessMachine, DeliversTheCodesThenEndsWithStatus3) {
  HeadlessMachine machine({13, 0, 72});
  EXPECT_EQ(machine.read_key(), 13);
  EXPECT_EQ(machine.read_key(), 0);
  EXPECT_EQ(machine.read_key(), 72);
  try {
    // The fourth read has no code left and throws ProgramExit, so FAIL is reached only when
    // nothing was thrown.
    machine.read_key();
    FAIL() << "read past the script";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, kExitKeysExhausted);
    EXPECT_FALSE(exit.closing_screen);
    EXPECT_EQ(exit.message, "key script exhausted");
  }
  EXPECT_EQ(machine.codes_read(), 3u);
}

TEST(HeadlessMachine, TimeIsVirtualAndBeepsAreCounted) {
  HeadlessMachine machine({});
  machine.wait_ms(3);
  machine.wait_s(1);
  machine.wait_ms(-5);  // a negative wait costs nothing
  // 3 + 1000 + 0 = 1003.
  EXPECT_EQ(machine.elapsed_ms(), 1003);
  machine.beep();
  machine.beep();
  EXPECT_EQ(machine.beep_count(), 2);
  EXPECT_EQ(machine.elapsed_ms(), 1203);  // each beep lasts 100 ms
}

TEST(HeadlessMachine, ClockConsoleAndStdoutStayInMemory) {
  HeadlessSettings settings;
  settings.clock = TimeOfDay{9, 5};
  HeadlessMachine machine({}, std::move(settings));
  EXPECT_EQ(machine.time_of_day().hour, 9);
  EXPECT_EQ(machine.time_of_day().minute, 5);
  machine.write_stdout("Tag=1.5\n");
  EXPECT_EQ(machine.stdout_text(), "Tag=1.5\n");
  ASSERT_NE(machine.memory_console(), nullptr);
  machine.console().clear();
  machine.console().write_at(22, 2, "\xC9\xCD\xBB");
  machine.console().write_at(3, 4, "ab");
  // Columns count from 1, so writing at column 22 leaves 21 blanks before the frame; the three
  // CP866 bytes come back as UTF-8.
  EXPECT_EQ(machine.memory_console()->row_utf8(2), std::string(21, ' ') + "╔═╗");
  EXPECT_EQ(machine.memory_console()->row_text(4), "  ab");
  EXPECT_EQ(machine.memory_console()->row_text(3), "");
}

TEST(HeadlessMachine, ShotBeforeEachCodeShowsTheScreenOfThatRead) {
  test::TempDir dir;
  Surface surface;
  ShotWriter shots(surface, dir.path().string());
  HeadlessSettings settings;
  settings.shots = &shots;
  HeadlessMachine machine({1, 2}, std::move(settings));
  surface.set_pixel(0, 0, 4);
  machine.read_key();
  surface.set_pixel(0, 0, 9);
  machine.read_key();
  EXPECT_THROW(machine.read_key(), ProgramExit);
  EXPECT_EQ(shots.count(), 2);  // the failed read takes no shot
  const auto first = test::read_png_indices(shot_path(dir.path().string(), 1));
  const auto second = test::read_png_indices(shot_path(dir.path().string(), 2));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->at(0, 0), 4);
  EXPECT_EQ(second->at(0, 0), 9);
  EXPECT_FALSE(std::filesystem::exists(shot_path(dir.path().string(), 3)));
}

}  // namespace
}  // namespace km
