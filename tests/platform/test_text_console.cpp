/*
 * Checks the exact bytes the console prints for positioned writes, as plain lines or as ANSI
 * sequences. Each test passes its writes to one helper, which captures the output in memory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/text/cp866.h"
#include "platform/text_console.h"

namespace km {
namespace {

// Runs `write` on a console over a memory stream; returns what it printed.
template <typename Write>
std::string printed(bool terminal, Write write) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&buffer, &size);
  {
    // The inner scope destroys the console while its stream is still open, so anything it prints
    // at its end is captured.
    StreamTextConsole console(stream, terminal);
    write(console);
  }
  std::fclose(stream);
  // Buffer and size are only dependable after the fclose, and the buffer is ours to free.
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

TEST(TextConsolePlain, LinesInRowOrderPaddedToTheirColumn) {
  const std::string out = printed(false, [](TextConsole& c) {
    c.clear();
    c.write_at(22, 2, to_cp866("╔══╗"));
    c.write_at(22, 3, to_cp866("║ДА║"));
    c.write_at(22, 5, to_cp866("╚══╝"));
  });
  // Columns count from 1, so column 22 needs 21 spaces; unwritten rows 1 and 4 become empty lines.
  const std::string pad(21, ' ');
  EXPECT_EQ(out, "\n" + pad + "╔══╗\n" + pad + "║ДА║\n\n" + pad + "╚══╝\n");
}

TEST(TextConsolePlain, TextsOnOneRowAndGoingBackStartNewLines) {
  const std::string out = printed(false, [](TextConsole& c) {
    c.write_at(1, 1, "ab");
    c.write_at(5, 1, "cd");  // same row, further right
    c.write_at(2, 1, "x");   // back left: a new line
  });
  EXPECT_EQ(out, "ab  cd\n x\n");
}

TEST(TextConsolePlain, NothingWrittenPrintsNothing) {
  EXPECT_EQ(printed(false, [](TextConsole&) {}), "");
}

TEST(TextConsoleTerminal, ClearsAndPlacesWithAnsiSequences) {
  const std::string out = printed(true, [](TextConsole& c) {
    c.clear();
    c.write_at(22, 2, to_cp866("КАРМИТАС"));
    c.write_at(22, 15, "x");
  });
  // The cursor ends at column 1 of row 16, just below the last text.
  EXPECT_EQ(out, "\x1b[2J\x1b[H\x1b[2;22HКАРМИТАС\x1b[15;22Hx\x1b[16;1H");
}

}  // namespace
}  // namespace km
