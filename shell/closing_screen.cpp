/*
 * Builds a framed box from fixed lines and writes it to the cleared text console. The lines are
 * CP866, one byte per character, so a line's size is its width on screen and can be checked at
 * compile time.
 */
#include "shell/closing_screen.h"

#include <array>
#include <string_view>

#include "core/text/cp866.h"

namespace km {
namespace {

constexpr auto kTop = "╔════════════════════════════════╗"_cp;
constexpr auto kBlank = "║                                ║"_cp;
constexpr auto kName = "║            КАРМИТАС            ║"_cp;
constexpr auto kSetting = "║     Тепловых электростанций    ║"_cp;
constexpr auto kVersion = "║           Версия 1.0           ║"_cp;
constexpr auto kCredit1 = "║  Расчет выбросов и рассеивания ║"_cp;
constexpr auto kCredit2 = "║   вредных веществ котельных    ║"_cp;
constexpr auto kCredit3 = "║      Свободная программа,      ║"_cp;
constexpr auto kCredit4 = "║          лицензия MIT          ║"_cp;
constexpr auto kBottom = "╚════════════════════════════════╝"_cp;

// Rows 2 to 15 of the text screen.
constexpr std::array<std::string_view, 14> kBox = {kTop,     kBlank, kName,    kSetting, kBlank,   kVersion, kBlank,
                                                   kCredit1, kBlank, kCredit2, kCredit3, kCredit4, kBlank,   kBottom};

// A line of another length would put its right border out of column with the corners, so an edited
// text must be padded back to 32 characters between the borders.
constexpr bool all_34_wide() {
  for (std::string_view line : kBox)
    if (line.size() != 34) return false;
  return true;
}
static_assert(all_34_wide(), "every line of the closing box is 34 characters");

}  // namespace

void draw_closing_screen(App& app) {
  TextConsole& console = app.io.console();
  console.clear();
  // Each line fills columns 22 to 55; k = 13 goes to row 15.
  for (std::size_t k = 0; k < kBox.size(); ++k) console.write_at(22, static_cast<int>(k) + 2, kBox[k]);
  app.io.wait_ms(200);
}

}  // namespace km
