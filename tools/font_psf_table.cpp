// Build-time generator of the 8x8 bitmap font: reads 8x8 PC screen fonts
// (PSF1 or PSF2, gzip-compressed, with their Unicode tables) and writes a C++
// table with one glyph for each code page 866 byte.
//
//   km_font_psf_table <out.cpp> <font.psf.gz> <repair-font.psf.gz>
//
// Byte 0x20-0x7F is ASCII, 0x80-0xFF goes through cp866_code_point; the
// control codes get the classic PC pictographs (code 16 the right-pointing
// triangle of the menus) when a font has them. The font gives every glyph it
// has; the repair font (FullCyrSlav-VGA8, the same design with more
// characters) gives the rest and the letters the font draws wrongly:
// CyrSlav-VGA8 as shipped has box-drawing pieces for Г, П and Ф.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text/cp866.h"

namespace {

using Glyph = std::array<std::uint8_t, 8>;

// The PC pictographs of control codes 1-31 and of 0x7F.
constexpr std::array<char32_t, 32> kControlPictures = {0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                                       0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                                       0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                                       0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kHouse = 0x2302;

std::vector<unsigned char> read_gzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot open " + path);
  std::vector<unsigned char> data;
  unsigned char buf[4096];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
  gzclose(f);
  if (n < 0) throw std::runtime_error("cannot read " + path);
  return data;
}

std::uint32_t le32(const std::vector<unsigned char>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

// Decodes one UTF-8 character of the PSF2 table at d[i], advancing i.
char32_t next_utf8(const std::vector<unsigned char>& d, std::size_t& i) {
  const unsigned char b0 = d[i++];
  const int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
  char32_t cp = extra ? b0 & (0x3F >> extra) : b0;
  for (int k = 0; k < extra && i < d.size(); ++k) cp = cp << 6 | (d[i++] & 0x3F);
  return cp;
}

struct ScreenFont {
  std::vector<Glyph> glyphs;
  std::map<char32_t, std::size_t> by_code_point;  // single code points only
};

ScreenFont parse_psf(const std::vector<unsigned char>& d) {
  ScreenFont font;
  std::size_t count, height, width, glyph_bytes, offset;
  bool has_table;
  bool psf2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    count = (d[2] & 0x01) ? 512 : 256;
    has_table = (d[2] & 0x06) != 0;
    height = glyph_bytes = d[3];
    width = 8;
    offset = 4;
  } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572u) {
    psf2 = true;
    offset = le32(d, 8);
    has_table = le32(d, 12) & 1;
    count = le32(d, 16);
    glyph_bytes = le32(d, 20);
    height = le32(d, 24);
    width = le32(d, 28);
  } else {
    throw std::runtime_error("not a PSF font");
  }
  if (width != 8 || height != 8 || glyph_bytes != 8) throw std::runtime_error("the font is not 8x8");
  if (!has_table) throw std::runtime_error("the font has no Unicode table");
  if (d.size() < offset + count * glyph_bytes) throw std::runtime_error("the font is truncated");
  for (std::size_t g = 0; g < count; ++g) {
    Glyph glyph{};
    for (int r = 0; r < 8; ++r) glyph[r] = d[offset + g * glyph_bytes + r];
    font.glyphs.push_back(glyph);
  }
  // Unicode table: per glyph a list of code points, then sequences (which we
  // skip), then a terminator.
  std::size_t i = offset + count * glyph_bytes;
  for (std::size_t g = 0; g < count && i < d.size(); ++g) {
    bool in_sequence = false;
    while (i < d.size()) {
      char32_t cp;
      if (psf2) {
        if (d[i] == 0xFF) {
          ++i;
          break;
        }
        if (d[i] == 0xFE) {
          ++i;
          in_sequence = true;
          continue;
        }
        cp = next_utf8(d, i);
      } else {
        if (i + 1 >= d.size()) {
          i = d.size();
          break;
        }
        cp = d[i] | d[i + 1] << 8;
        i += 2;
        if (cp == 0xFFFF) break;
        if (cp == 0xFFFE) {
          in_sequence = true;
          continue;
        }
      }
      if (!in_sequence) font.by_code_point.emplace(cp, g);
    }
  }
  return font;
}

// The PC's right-pointing triangle, for code 16 when the font has none (some
// console fonts give U+25BA the shape of an arrow).
constexpr Glyph kDrawnTriangle = {0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00};

// Block elements and shades, built when the font lacks them.
bool block_element(char32_t cp, Glyph& g) {
  auto rows = [&](std::uint8_t even, std::uint8_t odd) {
    for (int r = 0; r < 8; ++r) g[r] = r % 2 ? odd : even;
  };
  switch (cp) {
    case 0x2580: g = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}; return true;  // upper half
    case 0x2584: g = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}; return true;  // lower half
    case 0x2588: rows(0xFF, 0xFF); return true;                          // full block
    case 0x258C: rows(0xF0, 0xF0); return true;                          // left half
    case 0x2590: rows(0x0F, 0x0F); return true;                          // right half
    case 0x2591: rows(0x88, 0x22); return true;                          // light shade
    case 0x2592: rows(0xAA, 0x55); return true;                          // medium shade
    case 0x2593: rows(0xEE, 0xBB); return true;                          // dark shade
    default: return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <out.cpp> <font.psf.gz> <repair-font.psf.gz>\n", argv[0]);
    return 2;
  }
  std::string path;
  try {
    std::vector<ScreenFont> fonts;
    for (int k = 2; k < argc; ++k) {
      path = argv[k];
      fonts.push_back(parse_psf(read_gzip(path)));
    }
    path = argv[1];
    std::array<Glyph, 256> table{};
    std::vector<std::string> missing;
    // Letters whose glyph in the font is wrong, taken from the repair font.
    static const std::u32string repaired = U"ГПФ";
    auto find = [&](char32_t cp, Glyph& out) {
      const std::size_t first = repaired.find(cp) == std::u32string::npos ? 0 : 1;
      for (std::size_t k = first; k < fonts.size(); ++k) {
        const auto it = fonts[k].by_code_point.find(cp);
        if (it == fonts[k].by_code_point.end()) continue;
        out = fonts[k].glyphs[it->second];
        return true;
      }
      return false;
    };
    for (int b = 0; b < 256; ++b) {
      const char32_t cp = b < 0x20    ? kControlPictures[b]
                          : b == 0x7F ? kHouse
                                      : km::cp866_code_point(static_cast<unsigned char>(b));
      if (b == 16) {
        Glyph arrow{};
        const bool has_arrow = find(0x2192, arrow);
        table[b] = kDrawnTriangle;
        for (char32_t triangle : {0x25BA, 0x25B6}) {
          Glyph g;
          if (find(triangle, g) && !(has_arrow && g == arrow)) {
            table[b] = g;
            break;
          }
        }
        continue;
      }
      if (cp == 0) continue;
      if (!find(cp, table[b]) && !block_element(cp, table[b]) && !(cp == 0x2219 && find(0x00B7, table[b]))) {
        table[b] = Glyph{};
        if (b >= 0x20) missing.push_back(std::to_string(b));
      }
    }
    if (!missing.empty()) {
      std::string list;
      for (const auto& m : missing) list += " " + m;
      std::fprintf(stderr, "km_font_psf_table: no glyph for bytes%s (left blank)\n", list.c_str());
    }

    std::string sources;
    for (int k = 2; k < argc; ++k) sources += std::string(k > 2 ? ", " : "") + argv[k];
    std::ofstream out(argv[1]);
    out << "// Generated at build time by km_font_psf_table from " << sources << "; do not edit.\n"
        << "#include \"platform/font_tables.h\"\n\nnamespace km::font_tables {\n\n"
        << "const std::array<BitmapGlyph, 256> kBitmap8x8 = {{\n";
    char line[128];
    for (int b = 0; b < 256; ++b) {
      const Glyph& g = table[b];
      std::snprintf(line, sizeof line,
                    "    {{0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X}},  // 0x%02X\n", g[0], g[1],
                    g[2], g[3], g[4], g[5], g[6], g[7], b);
      out << line;
    }
    out << "}};\n\n}  // namespace km::font_tables\n";
    if (!out) throw std::runtime_error("cannot write");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "km_font_psf_table: %s: %s\n", path.c_str(), e.what());
    return 1;
  }
  return 0;
}
