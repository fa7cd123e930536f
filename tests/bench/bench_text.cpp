// Speed of a text-heavy redraw: the help window's panel filled and its 13
// lines written in the small stroked font, and the same lines in the 8x8
// font for comparison. The whole redraw is meant to stay well under a
// millisecond, so that no screen waits on its text. One line in the 8x8 font
// beside its yardstick, a blit of byte masks made beforehand.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/text/cp866.h"
#include "platform/font_tables.h"
#include "platform/painter.h"
#include "tests/bench/bench_ratio.h"

namespace km {
namespace {

const std::vector<std::string>& help_lines() {
  static const std::vector<std::string> lines = {
      "Программа  'КАРМИТАС'  предназначена  для расчета выбросов вредных веществ"_cp.str(),
      "и их рассеивания энергетическими, промышленными и отопительными котельными"_cp.str(),
      "агрегатами. К числу оцениваемых токсичных веществ относятся : оксиды азота,"_cp.str(),
      "оксиды  серы,  золовые  частицы,  пентаоксид  ванадия, оксид углерода. При"_cp.str(),
      "определении выбросов  вредных  веществ у пользователя  имеется возможность"_cp.str(),
      "выбора расчетной методики :"_cp.str(),
      "    1. ВТИ и НПО ЦКТИ,  позволяющая рассчитать количество вредных выбросов"_cp.str(),
      "       при  факельном  сжигании  топлива, а  также  оценить  эффективность "_cp.str(),
      "       применения методов их подавления в топочных устройствах;"_cp.str(),
      "    2. Методика  Рихтера Л.А.,  позволяющая  расчитывать  выбросы  вредных"_cp.str(),
      "       веществ для работающих котлов с учетом их фактической нагрузки."_cp.str(),
      "Основанием для выполнения соответствующих расчетов служат данные полученные"_cp.str(),
      "при тепловом и аэродинамических расчетах котельного агрегата."_cp.str()};
  return lines;
}

void redraw_help_panel(Painter& g, int font, int size) {
  g.setfillstyle(SOLID_FILL, 7);
  g.bar(70, 60, 570, 420);
  g.setcolor(3);
  g.settextstyle(font, HORIZ_DIR, size);
  int y = 100;
  for (const std::string& line : help_lines()) {
    g.outtextxy(95, y, line);
    y += 20;
  }
  g.settextstyle(kBitmapText);
}

void BM_HelpPanelSmallFont(benchmark::State& state) {
  auto surface = std::make_unique<Surface>();
  Painter g(*surface);
  for (auto _ : state) {
    redraw_help_panel(g, SMALL_FONT, 4);
    benchmark::DoNotOptimize(surface->row(100));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HelpPanelSmallFont)->Unit(benchmark::kMicrosecond);

void BM_HelpPanelBitmapFont(benchmark::State& state) {
  auto surface = std::make_unique<Surface>();
  Painter g(*surface);
  for (auto _ : state) {
    redraw_help_panel(g, DEFAULT_FONT, 0);
    benchmark::DoNotOptimize(surface->row(100));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HelpPanelBitmapFont)->Unit(benchmark::kMicrosecond);

void BM_TextWidthHelpLine(benchmark::State& state) {
  auto surface = std::make_unique<Surface>();
  Painter g(*surface);
  g.settextstyle(kSmallText);
  const std::string& line = help_lines().front();
  for (auto _ : state) benchmark::DoNotOptimize(g.textwidth(line));
}
BENCHMARK(BM_TextWidthHelpLine);

// One line of the help text in the 8x8 font, on a surface of its own.
struct BitmapTextLine {
  std::unique_ptr<Surface> surface = std::make_unique<Surface>();
  Painter g{*surface};
  int k = 0;
  void operator()() {
    g.setcolor(++k & 15);
    g.outtextxy(20, 100, help_lines().front());
  }
};

// The yardstick: every glyph row a 64-bit mask of 0xFF bytes where the ink
// is, merged into the eight pixels under it.
struct ByteMaskTextLine {
  std::unique_ptr<Surface> surface = std::make_unique<Surface>();
  int k = 0;
  void operator()() {
    static const auto masks = [] {
      std::array<std::array<std::uint64_t, 8>, 256> out{};
      for (int c = 0; c < 256; ++c)
        for (int row = 0; row < 8; ++row)
          for (int col = 0; col < 8; ++col)
            if (font_tables::kBitmap8x8[c][row] & (0x80u >> col)) out[c][row] |= 0xFFull << (8 * col);
      return out;
    }();
    const std::string& line = help_lines().front();
    const std::uint64_t ink = 0x0101010101010101ull * static_cast<std::uint64_t>(++k & 15);
    for (int row = 0; row < 8; ++row) {
      std::uint8_t* p = surface->row(100 + row) + 20;
      for (unsigned char c : line) {
        std::uint64_t pixels;
        std::memcpy(&pixels, p, 8);
        pixels = (pixels & ~masks[c][row]) | (ink & masks[c][row]);
        std::memcpy(p, &pixels, 8);
        p += 8;
      }
    }
  }
};

BENCHMARK(bench::run_alone<BitmapTextLine>)->Name("BM_BitmapTextLine");
const bool kPair = bench::register_pair<BitmapTextLine, ByteMaskTextLine>("text_8x8_line", 32, 2.0);

}  // namespace
}  // namespace km
