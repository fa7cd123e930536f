// ZSoft PCX, 16 colours: a 128-byte header, then for every scan line the four
// bit planes one after another (plane k holds bit k of each pixel's colour
// index, bit 7 of a byte is the leftmost pixel), each `bytes_per_line` long,
// run-length encoded as a whole: a byte with both top bits set repeats the
// next byte (its low six bits) times, any other byte stands for itself.
#include "platform/pcx.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace km {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::uint8_t kManufacturer = 10;
constexpr std::uint8_t kVersion = 5;
constexpr std::uint8_t kRleEncoding = 1;
constexpr int kPlanes = 4;
constexpr int kMaxRun = 63;

// Byte b of a plane row as eight pixels, one per byte of the result in
// memory order (leftmost pixel first): the bit of pixel i in byte i.
constexpr std::array<std::uint64_t, 256> kSpreadBits = [] {
  std::array<std::uint64_t, 256> table{};
  for (int b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i)
      if (b & (0x80 >> i)) table[static_cast<std::size_t>(b)] |= std::uint64_t{1} << (8 * i);
  return table;
}();

// Merges the four planes of one scan line into colour indices, eight pixels at a time.
void merge_planes(const std::uint8_t* line, int bytes_per_line, std::uint8_t* wide_row) {
  for (int j = 0; j < bytes_per_line; ++j) {
    std::uint64_t eight = 0;
    for (int plane = 0; plane < kPlanes; ++plane) {
      eight |= kSpreadBits[line[static_cast<std::size_t>(plane) * bytes_per_line + j]] << plane;
    }
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(wide_row + static_cast<std::size_t>(j) * 8, &eight, 8);
    } else {
      for (int i = 0; i < 8; ++i)
        wide_row[static_cast<std::size_t>(j) * 8 + i] = static_cast<std::uint8_t>(eight >> (8 * i));
    }
  }
}

// Bytes of one plane row of `width` pixels: whole bytes, rounded up to an even count.
int plane_row_bytes(int width) { return ((width + 15) / 16) * 2; }

int read_u16(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

void write_u16(std::vector<std::uint8_t>& out, std::size_t at, int value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Expands run-length data into `out`, starting at `in`; false when the
// data ends first. Runs may cross plane and scan-line boundaries.
class RleReader {
 public:
  explicit RleReader(std::span<const std::uint8_t> data) : data_(data) {}

  bool fill(std::uint8_t* out, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
      if (run_left_ == 0) {
        if (at_ >= data_.size()) return false;
        const std::uint8_t b = data_[at_++];
        if ((b & 0xC0) == 0xC0) {
          if (at_ >= data_.size()) return false;
          run_left_ = b & 0x3F;
          run_value_ = data_[at_++];
          continue;  // a zero-length run yields nothing
        }
        run_left_ = 1;
        run_value_ = b;
      }
      const std::size_t take = std::min<std::size_t>(run_left_, count - done);
      std::memset(out + done, run_value_, take);
      done += take;
      run_left_ -= static_cast<int>(take);
    }
    return true;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
  int run_left_ = 0;
  std::uint8_t run_value_ = 0;
};

void encode_run(std::vector<std::uint8_t>& out, std::uint8_t value, int count) {
  while (count > 0) {
    const int n = std::min(count, kMaxRun);
    if (n > 1 || (value & 0xC0) == 0xC0) {
      out.push_back(static_cast<std::uint8_t>(0xC0 | n));
    }
    out.push_back(value);
    count -= n;
  }
}

// One plane row is encoded on its own, so runs never cross planes or lines.
void encode_plane_row(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& plane) {
  std::size_t i = 0;
  while (i < plane.size()) {
    std::size_t j = i + 1;
    while (j < plane.size() && plane[j] == plane[i]) ++j;
    encode_run(out, plane[i], static_cast<int>(j - i));
    i = j;
  }
}

}  // namespace

std::optional<IndexedImage> decode_pcx(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  if (bytes[0] != kManufacturer || bytes[2] != kRleEncoding || bytes[3] != 1 || bytes[65] != kPlanes) {
    return std::nullopt;
  }
  const int xmin = read_u16(bytes, 4), ymin = read_u16(bytes, 6);
  const int xmax = read_u16(bytes, 8), ymax = read_u16(bytes, 10);
  if (xmax < xmin || ymax < ymin) return std::nullopt;
  const int width = xmax - xmin + 1, height = ymax - ymin + 1;
  if (width > kMaxPictureWidth || height > kMaxPictureHeight) return std::nullopt;
  const int bytes_per_line = read_u16(bytes, 66);
  if (bytes_per_line < (width + 7) / 8 || bytes_per_line > plane_row_bytes(width)) return std::nullopt;

  const std::span<const std::uint8_t> data = bytes.subspan(kHeaderSize);
  const std::size_t line_bytes = static_cast<std::size_t>(bytes_per_line) * kPlanes;
  // Each data byte expands to at most 63 bytes: reject short data before allocating.
  if (data.size() * kMaxRun < line_bytes * static_cast<std::size_t>(height)) return std::nullopt;

  IndexedImage image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  std::vector<std::uint8_t> line(line_bytes);
  std::vector<std::uint8_t> wide_row(static_cast<std::size_t>(bytes_per_line) * 8);
  RleReader reader(data);
  for (int y = 0; y < height; ++y) {
    if (!reader.fill(line.data(), line.size())) return std::nullopt;
    merge_planes(line.data(), bytes_per_line, wide_row.data());
    std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * width, wide_row.data(),
                static_cast<std::size_t>(width));
  }
  return image;
}

std::vector<std::uint8_t> encode_pcx(const IndexedImage& image, const Palette& palette) {
  const int width = std::clamp(image.width, 1, kMaxPictureWidth);
  const int height = std::clamp(image.height, 1, kMaxPictureHeight);
  const bool has_pixels = image.pixels.size() >= static_cast<std::size_t>(image.width) * image.height &&
                          image.width > 0 && image.height > 0;
  const int bytes_per_line = plane_row_bytes(width);

  std::vector<std::uint8_t> out(kHeaderSize, 0);
  out[0] = kManufacturer;
  out[1] = kVersion;
  out[2] = kRleEncoding;
  out[3] = 1;  // bits per pixel in each plane
  write_u16(out, 4, 0);
  write_u16(out, 6, 0);
  write_u16(out, 8, width - 1);
  write_u16(out, 10, height - 1);
  write_u16(out, 12, 96);  // resolution in dots per inch
  write_u16(out, 14, 96);
  for (int i = 0; i < 16; ++i) {
    const Rgb8 c = to_rgb8(palette[static_cast<std::size_t>(i)]);
    out[16 + i * 3] = c.r;
    out[17 + i * 3] = c.g;
    out[18 + i * 3] = c.b;
  }
  out[65] = kPlanes;
  write_u16(out, 66, bytes_per_line);
  write_u16(out, 68, 1);  // colour palette
  write_u16(out, 70, kScreenWidth);
  write_u16(out, 72, kScreenHeight);

  std::vector<std::uint8_t> plane(static_cast<std::size_t>(bytes_per_line));
  for (int y = 0; y < height; ++y) {
    for (int p = 0; p < kPlanes; ++p) {
      std::fill(plane.begin(), plane.end(), 0);
      if (has_pixels && y < image.height) {
        for (int x = 0; x < std::min(width, image.width); ++x) {
          if ((image.at(x, y) >> p) & 1) plane[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        }
      }
      encode_plane_row(out, plane);
    }
  }
  return out;
}

void blit_indexed(Surface& surface, const IndexedImage& image, int x, int y) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<std::size_t>(image.width) * image.height) {
    return;
  }
  // 64-bit sums: a far-off position must not overflow.
  const long long x0 = std::max<long long>(x, 0), x1 = std::min<long long>(1LL * x + image.width, kScreenWidth);
  const long long y0 = std::max<long long>(y, 0), y1 = std::min<long long>(1LL * y + image.height, kScreenHeight);
  if (x0 >= x1 || y0 >= y1) return;
  for (long long row = y0; row < y1; ++row) {
    const std::uint8_t* src = image.pixels.data() + static_cast<std::size_t>(row - y) * image.width + (x0 - x);
    std::uint8_t* dst = surface.row(static_cast<int>(row)) + x0;
    for (long long i = 0; i < x1 - x0; ++i) dst[i] = src[i] & 15;
  }
  surface.touch_rows(static_cast<int>(y0), static_cast<int>(y1 - 1));
}

}  // namespace km
