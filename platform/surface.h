// The 640x480 indexed-colour screen: one byte per pixel holding a palette
// index 0-15, plus the 16-entry palette with 6-bit channels. Colours are
// resolved only when the surface is shown, so a palette change also changes
// pixels drawn before it.
#pragma once

#include <array>
#include <cstdint>

namespace km {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

struct Rgb6 {
  std::uint8_t r = 0, g = 0, b = 0;  // 0-63 each
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

using Palette = std::array<Rgb6, 16>;

// The standard 16-colour palette (black, blue, green, cyan, red, magenta,
// brown, light grey, dark grey, light blue, ... white).
Palette standard_palette();

// 6-bit channel to 8-bit, spreading 0-63 over 0-255.
Rgb8 to_rgb8(Rgb6 c);

class Surface {
 public:
  Surface();

  static constexpr bool contains(int x, int y) { return x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight; }
  // Reading outside the surface gives 0; writing outside is ignored.
  std::uint8_t pixel(int x, int y) const { return contains(x, y) ? pixels_[y * kScreenWidth + x] : 0; }
  void set_pixel(int x, int y, std::uint8_t colour) {
    if (contains(x, y)) {
      pixels_[y * kScreenWidth + x] = colour & 15;
      band_generation_[y / kBandRows] = ++generation_;
    }
  }
  // Fills columns [x0, x1] of row y, already clipped by the caller.
  void fill_span(int y, int x0, int x1, std::uint8_t colour);

  std::uint8_t* row(int y) { return pixels_.data() + y * kScreenWidth; }
  const std::uint8_t* row(int y) const { return pixels_.data() + y * kScreenWidth; }
  const std::array<std::uint8_t, kScreenWidth * kScreenHeight>& pixels() const { return pixels_; }

  void clear(std::uint8_t colour = 0);

  const Palette& palette() const { return palette_; }
  void set_palette_entry(int index, Rgb6 value);
  Rgb8 colour_of(int index) const { return to_rgb8(palette_[index & 15]); }

  // Counts every change (pixels or palette); back-ends present only when it moved.
  std::uint64_t generation() const { return generation_; }
  // Callers that write through row() report it here: rows y0-y1, or all.
  void touch() { touch_rows(0, kScreenHeight - 1); }
  void touch_rows(int y0, int y1) {
    ++generation_;
    const int first = y0 < 0 ? 0 : y0 / kBandRows;
    const int last = (y1 >= kScreenHeight ? kScreenHeight - 1 : y1) / kBandRows;
    for (int band = first; band <= last; ++band) band_generation_[band] = generation_;
  }

  // The rows in bands of 16: each band keeps the generation of its last
  // pixel change, so a reader of the pixels (the shots) can pass over the
  // bands that did not change since it last looked.
  static constexpr int kBandRows = 16;
  static constexpr int kBands = (kScreenHeight + kBandRows - 1) / kBandRows;
  std::uint64_t band_generation(int band) const { return band_generation_[band]; }

 private:
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels_{};
  Palette palette_;
  std::uint64_t generation_ = 0;
  std::array<std::uint64_t, kBands> band_generation_{};
};

}  // namespace km
