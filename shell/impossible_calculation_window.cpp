/*
 * Shows why a calculation has no result and holds the program until a key is pressed. The reason
 * is broken into lines by measured width, so the small font has to be selected before wrap() is
 * called.
 */
#include "shell/impossible_calculation_window.h"

#include <string>
#include <vector>

#include "core/text/cp866.h"
#include "platform/colours.h"
#include "platform/key_codes.h"
#include "shell/warning_dialog.h"

namespace km {
namespace {

constexpr int kTextLeft = 200;
constexpr int kTextRight = 525;
// Lines stand at y = 180, 200 and 220; a fourth at 240 would run into the prompt at 250.
constexpr int kMaxLines = 3;

// Splits the reason at blanks into lines that fit between kTextLeft and
// kTextRight in the current font; a word longer than a line stands alone.
std::vector<std::string> wrap(const Painter& g, std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t blank = text.find(' ', pos);
    const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
    const std::string_view word = text.substr(pos, end - pos);
    pos = end + 1;
    // Blanks in a row give empty words, which are skipped, so they shrink to one blank.
    if (word.empty()) continue;
    std::string candidate = line.empty() ? std::string(word) : line + ' ' + std::string(word);
    // The limit is 325 pixels: words of 200 and 100 with an 8-pixel blank fit at 308, and a third
    // of 60 starts a new line. The check for an empty line keeps an overlong first word from
    // pushing an empty line.
    if (!line.empty() && g.textwidth(candidate) > kTextRight - kTextLeft) {
      lines.push_back(line);
      line = std::string(word);
    } else {
      line = std::move(candidate);
    }
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.size() > kMaxLines) lines.resize(kMaxLines);
  return lines;
}

}  // namespace

void impossible_calculation_window(App& app, std::string_view reason_cp866) {
  Painter& g = app.g;
  draw_warning_dialog(g);

  g.setcolor(colours::kWhite);
  g.settextstyle(kBitmapText);
  const auto title = "РАСЧЕТ НЕВОЗМОЖЕН"_cp;
  g.outtextxy(320 - g.textwidth(title) / 2, 149, title);

  g.setcolor(colours::kText);
  g.settextstyle(kSmallText);
  int y = 180;
  for (const std::string& line : wrap(g, reason_cp866)) {
    g.outtextxy(kTextLeft, y, line);
    y += 20;
  }
  g.outtextxy(kTextLeft, 250, "НАЖМИТЕ ЛЮБУЮ КЛАВИШУ ДЛЯ ВОЗВРАТА К ВВОДУ"_cp);
  g.settextstyle(kBitmapText);

  // Reading the second code keeps it from reaching the form's editor as a key of its own.
  if (app.io.read_key() == keys::kExtended) app.io.read_key();
}

}  // namespace km
