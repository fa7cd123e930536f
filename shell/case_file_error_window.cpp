/*
 * Shows a failed case-file start as a warning dialog on a freshly drawn desktop and waits for a
 * key. The message is converted to CP866 and wrapped first, because the number of lines decides
 * where the hint goes and how tall the dialog must be.
 */
#include "shell/case_file_error_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/text/cp866.h"
#include "platform/colours.h"
#include "platform/key_codes.h"
#include "shell/desktop.h"
#include "shell/palette_setup.h"
#include "shell/warning_dialog.h"

namespace km {
namespace {

constexpr int kTextLeft = 180;
constexpr int kTextRight = 530;
constexpr int kFirstLine = 175;
constexpr int kLineStep = 14;
constexpr int kLowestBottom = 450;  // above the status bar

// Lines that fit between kTextLeft and kTextRight in the current font, split
// at blanks; a word too long for a line (a long file name) is split where
// the line is full, so nothing of it is lost.
std::vector<std::string> wrap_whole(const Painter& g, std::string_view text) {
  const int room = kTextRight - kTextLeft;
  std::vector<std::string> lines(1);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t blank = text.find(' ', pos);
    const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
    const std::string word(text.substr(pos, end - pos));
    // Skips the blank. A second blank in a row yields an empty word, which is joined like any
    // other, so double blanks survive within a line.
    pos = end + 1;
    std::string& line = lines.back();
    const std::string candidate = line.empty() ? word : line + ' ' + word;
    if (g.textwidth(candidate) <= room) {
      line = candidate;
      continue;
    }
    // An empty first line is reused rather than left blank. `line` must not be used from here on:
    // adding a line may move the strings.
    if (!line.empty()) lines.emplace_back();
    for (char c : word) {
      if (!lines.back().empty() && g.textwidth(lines.back() + c) > room) lines.emplace_back();
      lines.back() += c;
    }
  }
  return lines;
}

}  // namespace

void case_file_error_window(App& app, std::string_view message_utf8) {
  Painter& g = app.g;
  set_run_palette(g);
  draw_desktop(app);

  g.settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  const std::vector<std::string> lines = wrap_whole(g, to_cp866(message_utf8));
  // Three lines give 175 + 42 + 12 = 229, so the minimums hold: hint at 250, bottom at 280. Six
  // give 271 and a bottom of 296.
  const int hint_y = kFirstLine + static_cast<int>(lines.size()) * kLineStep + 12;
  draw_warning_dialog(g, std::min(kLowestBottom, std::max(280, hint_y + 25)));

  g.setcolor(colours::kWhite);
  g.settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
  const auto title = "ФАЙЛ СЛУЧАЯ НЕ ПРОЧИТАН"_cp;
  g.outtextxy(320 - g.textwidth(title) / 2, 149, title);

  g.setcolor(colours::kText);
  g.settextstyle(SMALL_FONT, HORIZ_DIR, 4);
  int y = kFirstLine;
  for (const std::string& line : lines) {
    g.outtextxy(kTextLeft, y, line);
    y += kLineStep;
  }
  g.outtextxy(kTextLeft, std::max(250, hint_y), "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ: ПРОГРАММА ЗАВЕРШИТСЯ"_cp);
  g.settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);

  // An extended key sends two codes; the second is read too, so it is not left over.
  if (app.io.read_key() == keys::kExtended) app.io.read_key();
}

}  // namespace km
