// The 8x8 bitmap font: glyphs from the console font, cell placement,
// the menu triangle, vertical text.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/cp866.h"
#include "tests/platform/text_canvas.h"

namespace km {
namespace {

using text_test::InkBox;
using text_test::kBackground;
using text_test::kInk;

using Rows = std::array<std::uint8_t, 8>;

// The glyph of a code point in the PSF1 console font the program's 8x8 font
// is made from, read independently of the build's generator.
Rows console_glyph(char32_t code_point) {
  gzFile f = gzopen("/usr/share/consolefonts/CyrSlav-VGA8.psf.gz", "rb");
  EXPECT_NE(f, nullptr);
  std::vector<unsigned char> d;
  unsigned char buf[4096];
  int n;
  while (f && (n = gzread(f, buf, sizeof buf)) > 0) d.insert(d.end(), buf, buf + n);
  if (f) gzclose(f);
  Rows rows{};
  if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04 || d[3] != 8) {
    ADD_FAILURE() << "not an 8x8 PSF1 font";
    return rows;
  }
  const std::size_t count = (d[2] & 1) ? 512 : 256;
  std::size_t i = 4 + count * 8;
  for (std::size_t glyph = 0; glyph < count && i + 1 < d.size(); ++glyph) {
    bool sequence = false;
    for (; i + 1 < d.size(); i += 2) {
      const unsigned v = d[i] | d[i + 1] << 8;
      if (v == 0xFFFF) break;
      if (v == 0xFFFE)
        sequence = true;
      else if (!sequence && v == code_point) {
        for (int r = 0; r < 8; ++r) rows[r] = d[4 + glyph * 8 + r];
        return rows;
      }
    }
    i += 2;
  }
  ADD_FAILURE() << "code point " << static_cast<unsigned>(code_point) << " not in the font";
  return rows;
}

// The cell at (x, y) read back as bit rows.
Rows read_cell(const Surface& s, int x, int y) {
  Rows rows{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (s.pixel(x + c, y + r) == kInk) rows[r] |= 0x80 >> c;
  return rows;
}

struct BitmapFontTest : text_test::TextCanvas {
  BitmapFontTest() { bitmap_font(); }
};

TEST_F(BitmapFontTest, GlyphsAreTheConsoleFontsOnlyInkSetBackgroundShowsThrough) {
  // ASCII, Cyrillic capitals and small letters of both halves of CP866.
  for (const char* utf8 : {"A", "g", "7", "Д", "Ж", "Я", "б", "щ", "ё"}) {
    const std::string text = to_cp866(utf8);
    ASSERT_EQ(text.size(), 1u);
    const InkBox box = draw(100, 50, text);
    EXPECT_EQ(read_cell(*surface, 100, 50), console_glyph(cp866_code_point(static_cast<unsigned char>(text[0]))))
        << utf8;
    EXPECT_GE(box.left, 100) << utf8;
    EXPECT_LE(box.right, 107) << utf8;
    EXPECT_GE(box.top, 50) << utf8;
    EXPECT_LE(box.bottom, 57) << utf8;
    EXPECT_EQ(foreign_pixels(), 0) << utf8;
  }
}

TEST_F(BitmapFontTest, LettersTheConsoleFontDrawsAsBoxPiecesAreRealLetters) {
  // Г: a stem and a top bar, nothing right of the bar's end below it.
  draw(0, 0, "Г"_cp);
  const Rows g = read_cell(*surface, 0, 0);
  EXPECT_EQ(g[0] & 0xE0, 0xE0);
  for (int r = 1; r < 7; ++r) EXPECT_EQ(g[r] & 0x1F, 0) << r;
  // П: two stems joined at the top, open at the bottom.
  draw(0, 0, "П"_cp);
  const Rows p = read_cell(*surface, 0, 0);
  EXPECT_NE(p[0], 0);
  EXPECT_NE(p[6] & 0xC0, 0);
  EXPECT_NE(p[6] & 0x06, 0);
  EXPECT_EQ(p[6] & 0x38, 0);
  // Ф differs from the box piece ╓ the font has in its place, and reaches the top.
  draw(0, 0, "Ф"_cp);
  EXPECT_NE(read_cell(*surface, 0, 0)[0], 0);
}

TEST_F(BitmapFontTest, EachCharacterTakesAnEightByEightCell) {
  const std::string text = "AД1"_cp.str();
  draw(200, 100, text);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(read_cell(*surface, 200 + 8 * k, 100),
              console_glyph(cp866_code_point(static_cast<unsigned char>(text[k]))))
        << k;
  EXPECT_EQ(g.textwidth(text), 24);
  EXPECT_EQ(g.textheight(text), 8);
  EXPECT_EQ(g.textwidth(""), 0);
}

TEST_F(BitmapFontTest, CodeSixteenIsARightPointingTriangle) {
  draw(40, 40, std::string(1, '\x10'));
  const Rows t = read_cell(*surface, 40, 40);
  // Every inked row is one run starting at the same column (the upright
  // back), the runs grow to the middle row and shrink again (the tip).
  int start = -1, widest_row = -1, widest = 0;
  std::vector<int> widths;
  for (int r = 0; r < 8; ++r) {
    if (!t[r]) continue;
    int first = 0;
    while (!(t[r] & (0x80 >> first))) ++first;
    int width = 0;
    while (first + width < 8 && (t[r] & (0x80 >> (first + width)))) ++width;
    EXPECT_EQ(t[r] & ~(((0xFF00 >> width) & 0xFF) >> first) & 0xFF, 0) << "row " << r << " is not one run";
    if (start < 0) start = first;
    EXPECT_EQ(first, start) << "row " << r;
    if (width > widest) widest = width, widest_row = static_cast<int>(widths.size());
    widths.push_back(width);
  }
  ASSERT_GE(widths.size(), 5u);
  EXPECT_GE(widest, 4);
  for (int k = 1; k <= widest_row; ++k) EXPECT_GE(widths[k], widths[k - 1]);
  for (std::size_t k = widest_row + 1; k < widths.size(); ++k) EXPECT_LE(widths[k], widths[k - 1]);
  EXPECT_LT(widths.front(), widest);
  EXPECT_LT(widths.back(), widest);
}

TEST_F(BitmapFontTest, ControlAndBoxCodesDrawInsideTheirCell) {
  for (int code : {0, 1, 7, 0x1F, 0x7F, 0xB0, 0xC4, 0xDB, 0xFE, 0xFF}) {
    const InkBox box = draw(300, 300, std::string(1, static_cast<char>(code)));
    if (box.empty()) continue;
    EXPECT_GE(box.left, 300) << code;
    EXPECT_LE(box.right, 307) << code;
    EXPECT_GE(box.top, 300) << code;
    EXPECT_LE(box.bottom, 307) << code;
  }
  EXPECT_EQ(draw(300, 300, "\xC4").width(), 8) << "a horizontal box line spans its cell";
}

// Vertical text: glyph row r of character i (of n) at column x - 8 + r,
// glyph column c at row y + 8 (n - 1 - i) + 7 - c.
TEST_F(BitmapFontTest, VerticalTextReadsUpwardsFirstCharacterLowest) {
  bitmap_font(VERT_DIR);
  const std::string text = "AБ"_cp.str();
  const InkBox box = draw(100, 200, text);
  for (int i = 0; i < 2; ++i) {
    const Rows glyph = console_glyph(cp866_code_point(static_cast<unsigned char>(text[i])));
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const bool set = glyph[r] & (0x80 >> c);
        EXPECT_EQ(surface->pixel(100 - 8 + r, 200 + 8 * (1 - i) + 7 - c), set ? kInk : kBackground)
            << "char " << i << " row " << r << " col " << c;
      }
  }
  EXPECT_GE(box.left, 92);
  EXPECT_LE(box.right, 99);
  EXPECT_GE(box.top, 200);
  EXPECT_LE(box.bottom, 215);
}

TEST_F(BitmapFontTest, MenuStripLabelStaysInsideTheStrip) {
  bitmap_font(VERT_DIR);
  const InkBox box = draw(17, 365, "КАРМИТС"_cp);
  ASSERT_FALSE(box.empty());
  EXPECT_GE(box.left, 2);
  EXPECT_LE(box.right, 22);
  EXPECT_GE(box.top, 332);
  EXPECT_LE(box.bottom, 452);
  EXPECT_LE(box.bottom, 365 + 7 * 8 - 1);
  // Roughly centred across the strip (2..22).
  EXPECT_LE(std::abs((box.left + box.right) - (2 + 22)), 4);
}

TEST_F(BitmapFontTest, TextOffTheSurfaceIsClipped) {
  for (auto [x, y] : {std::pair{-4, -4}, {636, 476}, {-100, 200}, {700, 10}, {10, 1000}}) {
    clear();
    g.outtextxy(x, y, "WWWW");
    EXPECT_EQ(foreign_pixels(), 0);
  }
  bitmap_font(VERT_DIR);
  clear();
  g.outtextxy(3, 470, "WWWW");
  EXPECT_EQ(foreign_pixels(), 0);
}

}  // namespace
}  // namespace km
