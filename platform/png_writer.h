// Screen shots: the surface written as an 8-bit paletted PNG whose 16-entry
// palette is the surface's current one, so decoded pixels are colour indices.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <zlib.h>

#include "core/result.h"
#include "platform/surface.h"

namespace km {

// Encodes one surface after another. The image data is compressed in bands
// of rows, each band on its own, and every band compressed so far is kept
// with its pixels: a band that is the same as in the last picture, or as any
// band seen before (the screens of a run come back again and again), keeps
// its compressed bytes, so a shot costs only the bands never seen before.
class PngEncoder {
 public:
  PngEncoder();
  ~PngEncoder();
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  struct Picture {
    int number;   // counting the encode calls from 1
    int same_as;  // the first picture with the same pixels and palette; `number` when new
  };
  // Takes in the surface as it is now.
  Picture encode(const Surface& surface);
  // The PNG file of the last picture taken in (made on the first call).
  const std::vector<std::uint8_t>& bytes();

  static constexpr int kBandRows = Surface::kBandRows;
  static constexpr int kBands = Surface::kBands;
  // The kept bands' pixels stop growing here; later new bands are compressed
  // for the picture at hand only.
  static constexpr std::size_t kKeptPixelBytes = std::size_t{16} << 20;

 private:
  struct Band {
    std::vector<std::uint8_t> pixels;    // the band's rows of colour indices
    std::vector<std::uint8_t> deflated;  // raw deflate blocks, none final, byte-aligned
    std::uint32_t adler = 1;             // of the band's filtered rows
    std::size_t raw_size = 0;            // bytes of its filtered rows
  };
  Band deflate_band(const std::uint8_t* pixels, int rows);
  const Band* band_for(const std::uint8_t* pixels, int rows, int index);

  z_stream stream_{};
  std::unordered_multimap<std::uint64_t, Band> kept_;  // by a hash of the pixels
  std::size_t kept_bytes_ = 0;
  std::array<Band, kBands> unkept_;            // bands compressed after the cap
  std::array<const Band*, kBands> current_{};  // the last picture's bands
  std::array<bool, kBands> current_kept_{};
  Palette last_palette_{};
  std::uint64_t last_generation_ = 0;
  bool have_last_ = false;
  bool png_made_ = false;
  int number_ = 0;
  int last_same_as_ = 0;
  // Pictures made of kept bands only, by their bands and palette: the first
  // picture's number.
  struct PictureKey {
    std::array<std::uintptr_t, kBands> bands;
    std::array<std::uint8_t, 48> palette;
    auto operator<=>(const PictureKey&) const = default;
  };
  std::map<PictureKey, int> pictures_;
  std::vector<std::uint8_t> rows_;  // one band of filtered rows
  std::vector<std::uint8_t> png_;
};

// Writes one surface as a PNG file (an existing one is written over and keeps
// its mode). When the file cannot be written the failure is "PATH: REASON",
// and no partial file is left.
Result<void> write_png(const std::string& path, const Surface& surface);

// Writes `bytes` as a new file `path` (an old one is removed first, so a
// hard link to it stays as it was). When it cannot, the failure is
// "PATH: REASON", and no partial file is left.
Result<void> write_new_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace km
