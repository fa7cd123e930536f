// The PNG file: signature, IHDR (640x480, 8-bit palette), PLTE (16 entries),
// one IDAT holding a zlib stream, IEND. The zlib stream is the bands' raw
// deflate blocks one after another (each band compressed from a fresh state
// and ended by a sync flush, so they join byte-aligned), then an empty final
// block, then the Adler-32 of all filtered rows, combined from the bands'.
// Every row has filter type 0 (none), which suits flat screen pictures.
#include "platform/png_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace km {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kZlibHeader[] = {0x78, 0x01};       // deflate, 32 KB window, fastest
constexpr std::uint8_t kFinalEmptyBlock[] = {0x03, 0x00};  // fixed-Huffman final block, only its end
constexpr std::size_t kRowBytes = 1 + kScreenWidth;        // filter byte, then the indices

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Appends a chunk whose data the caller appends in `fill`.
template <typename Fill>
void chunk(std::vector<std::uint8_t>& out, const char (&type)[5], Fill fill) {
  const std::size_t length_at = out.size();
  put_u32(out, 0);
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  fill();
  const auto length = static_cast<std::uint32_t>(out.size() - type_at - 4);
  for (int k = 0; k < 4; ++k) out[length_at + k] = static_cast<std::uint8_t>(length >> (24 - 8 * k));
  put_u32(out, static_cast<std::uint32_t>(::crc32(0, out.data() + type_at, static_cast<uInt>(out.size() - type_at))));
}

// A quick hash of a band's pixels, four 64-bit lanes at a time (bands are
// whole rows: a multiple of 32 bytes). Equal hashes are confirmed by comparing
// the pixels, so it only has to spread screens well.
std::uint64_t band_hash(const std::uint8_t* pixels, std::size_t size) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  std::uint64_t lane[4] = {1, 2, 3, 4};
  for (std::size_t at = 0; at + 32 <= size; at += 32) {
    for (int k = 0; k < 4; ++k) {
      std::uint64_t word;
      std::memcpy(&word, pixels + at + 8 * k, 8);
      lane[k] = (lane[k] ^ word) * kMultiplier;
      lane[k] ^= lane[k] >> 29;
    }
  }
  std::uint64_t hash = size;
  for (std::uint64_t l : lane) hash = (hash ^ l) * kMultiplier;
  return hash ^ (hash >> 32);
}

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

PngEncoder::PngEncoder() {
  // Level 1 with a small hash table: a fresh state per band is cheap to set up.
  // With these fixed parameters zlib fails only when memory runs out.
  if (deflateInit2(&stream_, 1, Z_DEFLATED, -15, 6, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  rows_.resize(kRowBytes * kBandRows);
}

PngEncoder::~PngEncoder() { deflateEnd(&stream_); }

PngEncoder::Band PngEncoder::deflate_band(const std::uint8_t* pixels, int rows) {
  Band b;
  b.pixels.assign(pixels, pixels + static_cast<std::size_t>(rows) * kScreenWidth);
  std::size_t raw = 0;
  for (int y = 0; y < rows; ++y) {
    rows_[raw] = 0;
    std::memcpy(rows_.data() + raw + 1, pixels + static_cast<std::size_t>(y) * kScreenWidth, kScreenWidth);
    raw += kRowBytes;
  }
  b.raw_size = raw;
  b.adler = static_cast<std::uint32_t>(::adler32(1, rows_.data(), static_cast<uInt>(raw)));
  b.deflated.resize(deflateBound(&stream_, raw) + 16);
  deflateReset(&stream_);
  stream_.next_in = rows_.data();
  stream_.avail_in = static_cast<uInt>(raw);
  stream_.next_out = b.deflated.data();
  stream_.avail_out = static_cast<uInt>(b.deflated.size());
  deflate(&stream_, Z_SYNC_FLUSH);
  b.deflated.resize(b.deflated.size() - stream_.avail_out);
  return b;
}

const PngEncoder::Band* PngEncoder::band_for(const std::uint8_t* pixels, int rows, int index) {
  const std::size_t size = static_cast<std::size_t>(rows) * kScreenWidth;
  const std::uint64_t hash = band_hash(pixels, size);
  const auto [first, last] = kept_.equal_range(hash);
  current_kept_[static_cast<std::size_t>(index)] = true;
  for (auto it = first; it != last; ++it)
    if (it->second.pixels.size() == size && std::memcmp(it->second.pixels.data(), pixels, size) == 0)
      return &it->second;
  Band band = deflate_band(pixels, rows);
  if (kept_bytes_ + size <= kKeptPixelBytes) {
    kept_bytes_ += size;
    return &kept_.emplace(hash, std::move(band))->second;
  }
  current_kept_[static_cast<std::size_t>(index)] = false;
  Band& slot = unkept_[static_cast<std::size_t>(index)];
  slot = std::move(band);
  return &slot;
}

PngEncoder::Picture PngEncoder::encode(const Surface& surface) {
  ++number_;
  // Nothing drawn since the last picture: the same one, without a look at the pixels.
  if (have_last_ && surface.generation() == last_generation_) return {number_, last_same_as_};
  const std::uint64_t looked = have_last_ ? last_generation_ : 0;
  last_generation_ = surface.generation();
  bool same = have_last_ && surface.palette() == last_palette_;
  for (int band = 0; band < kBands; ++band) {
    const Band*& current = current_[static_cast<std::size_t>(band)];
    if (current != nullptr && surface.band_generation(band) <= looked) continue;  // not drawn on
    const int rows = std::min(kBandRows, kScreenHeight - band * kBandRows);
    const std::size_t size = static_cast<std::size_t>(rows) * kScreenWidth;
    const std::uint8_t* now = surface.row(band * kBandRows);
    if (current != nullptr && std::memcmp(now, current->pixels.data(), size) == 0) continue;
    same = false;
    current = band_for(now, rows, band);
  }
  if (same) return {number_, last_same_as_};
  last_palette_ = surface.palette();
  have_last_ = true;
  png_made_ = false;
  last_same_as_ = number_;
  if (std::all_of(current_kept_.begin(), current_kept_.end(), [](bool kept) { return kept; })) {
    PictureKey key{};
    for (std::size_t b = 0; b < current_.size(); ++b) key.bands[b] = reinterpret_cast<std::uintptr_t>(current_[b]);
    for (std::size_t i = 0; i < last_palette_.size(); ++i) {
      key.palette[3 * i] = last_palette_[i].r;
      key.palette[3 * i + 1] = last_palette_[i].g;
      key.palette[3 * i + 2] = last_palette_[i].b;
    }
    last_same_as_ = pictures_.emplace(key, number_).first->second;
  }
  return {number_, last_same_as_};
}

const std::vector<std::uint8_t>& PngEncoder::bytes() {
  if (png_made_) return png_;
  png_made_ = true;
  png_.assign(std::begin(kSignature), std::end(kSignature));
  chunk(png_, "IHDR", [&] {
    put_u32(png_, kScreenWidth);
    put_u32(png_, kScreenHeight);
    for (std::uint8_t b : {8, 3, 0, 0, 0})
      png_.push_back(b);  // 8 bits, palette, deflate, no filter choice, no interlace
  });
  chunk(png_, "PLTE", [&] {
    for (const Rgb6& entry : last_palette_) {
      const Rgb8 c = to_rgb8(entry);
      png_.insert(png_.end(), {c.r, c.g, c.b});
    }
  });
  chunk(png_, "IDAT", [&] {
    png_.insert(png_.end(), std::begin(kZlibHeader), std::end(kZlibHeader));
    uLong adler = 1;
    for (const Band* b : current_) {
      png_.insert(png_.end(), b->deflated.begin(), b->deflated.end());
      adler = adler32_combine(adler, b->adler, static_cast<z_off_t>(b->raw_size));
    }
    png_.insert(png_.end(), std::begin(kFinalEmptyBlock), std::end(kFinalEmptyBlock));
    put_u32(png_, static_cast<std::uint32_t>(adler));
  });
  chunk(png_, "IEND", [] {});
  return png_;
}

namespace {

Failure failure_of(const std::string& path, int error) { return Failure{path + ": " + std::strerror(error)}; }

// Writes all of `bytes` to the open file `fd` and closes it; on failure
// removes `path`.
Result<void> fill_and_close(int fd, const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const bool written = write_all(fd, bytes.data(), bytes.size());
  int error = errno;
  const bool closed = ::close(fd) == 0;
  if (written && closed) return {};
  if (written) error = errno;
  ::unlink(path.c_str());
  return failure_of(path, error);
}

}  // namespace

Result<void> write_new_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0)
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return failure_of(path, errno);
  return fill_and_close(fd, path, bytes);
}

Result<void> write_png(const std::string& path, const Surface& surface) {
  PngEncoder encoder;
  encoder.encode(surface);
  // An existing file is written over and keeps its mode.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failure_of(path, errno);
  return fill_and_close(fd, path, encoder.bytes());
}

}  // namespace km
