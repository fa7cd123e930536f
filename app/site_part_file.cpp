/*
 * Turns a SitePart into one string of bytes and back. encode_site_part() appends the fields
 * through a Writer and closes with a checksum; decode_site_part() verifies that checksum, then
 * takes the same fields in the same order through a Reader. The bytes carry no field names or
 * tags, so the two functions must change together. part_slice() is the common rule by which a part
 * and the merge agree on who holds what.
 */
#include "app/site_part_file.h"

#include <bit>
#include <cstring>
#include <optional>
#include <type_traits>

namespace km {
namespace {

constexpr std::string_view kMagic = "KARMITAS SITE PART\n";
// Written right after the magic, and decoding refuses any other number, so a change in the order
// or width of the fields needs a new one.
constexpr std::uint32_t kVersion = 1;
// FNV-1a, 64 bits: the site's hash and the file's checksum.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Passing an earlier result as `h` continues that hash, so several pieces hash as if they were
// joined.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t h = kFnvOffset) {
  for (const unsigned char b : bytes) h = (h ^ b) * kFnvPrime;
  return h;
}

// The unsigned integer a value's bits travel in. std::bit_cast needs equal sizes, so only types of
// 4 or 8 bytes compile.
template <class T>
using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;

class Writer {
 public:
  template <class T>
  void put(T value) {
    const auto bits = std::bit_cast<Bits<T>>(value);
    for (std::size_t b = 0; b < sizeof(T); ++b) out_.push_back(static_cast<char>((bits >> (8 * b)) & 0xff));
  }
  void u64(std::uint64_t v) { put(v); }
  void text(std::string_view s) {
    u64(s.size());
    out_.append(s);
  }
  // No length is written: the reader works it out from the header's rows and nx. The block copy
  // gives the same bytes as put() for each value.
  template <class T>
  void array(const std::vector<T>& values) {
    if constexpr (std::endian::native == std::endian::little) {
      out_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    } else {
      for (const T v : values) put(v);
    }
  }
  void raw(std::string_view s) { out_.append(s); }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// Reads forward through the bytes. The first read that does not fit clears ok_ for good, and later
// reads then give zeros or empty values, so a caller can read a run of fields and test ok() once.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool ok() const { return ok_; }
  std::size_t left() const { return bytes_.size() - at_; }

  template <class T>
  T get() {
    if (!take(sizeof(T))) return T{};
    Bits<T> bits = 0;
    // take() has already moved at_ past the value, so its bytes begin at at_ - sizeof(T).
    for (std::size_t b = 0; b < sizeof(T); ++b)
      bits |= static_cast<Bits<T>>(static_cast<unsigned char>(bytes_[at_ - sizeof(T) + b])) << (8 * b);
    return std::bit_cast<T>(bits);
  }
  std::uint64_t u64() { return get<std::uint64_t>(); }
  // A count of items of at least `least` bytes each that the rest can hold.
  std::uint64_t count(std::size_t least) {
    const std::uint64_t n = u64();
    // Dividing what is left, instead of multiplying the count, cannot overflow, and it stops a
    // wild count before a caller resizes a vector to it.
    if (ok_ && n > left() / least) ok_ = false;
    return ok_ ? n : 0;
  }
  std::string text() {
    const std::uint64_t n = count(1);
    if (!take(n)) return {};
    return std::string(bytes_.substr(at_ - n, n));
  }
  template <class T>
  void array(std::vector<T>& values, std::uint64_t n) {
    if (!ok_ || n > left() / sizeof(T)) {
      ok_ = false;
      return;
    }
    values.resize(n);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(values.data(), bytes_.data() + at_, n * sizeof(T));
      at_ += n * sizeof(T);
    } else {
      for (T& v : values) v = get<T>();
    }
  }
  bool take(std::size_t n) {
    if (!ok_ || n > left()) return ok_ = false;
    at_ += n;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

void put_wind(Writer& w, const site::WindValue& v) {
  w.put(v.c);
  w.put(v.c_sources);
  w.put(v.from);
  w.put(v.speed);
}

site::WindValue get_wind(Reader& r) {
  site::WindValue v;
  v.c = r.get<double>();
  v.c_sources = r.get<double>();
  v.from = r.get<double>();
  v.speed = r.get<double>();
  return v;
}

}  // namespace

std::uint64_t site_part_hash(std::string_view text, std::string_view site_name) {
  // The zero byte between the two keeps text "ab" with name "c" from hashing the same bytes as
  // text "a" with name "bc". Its length is given because a plain "\0" would make an empty view.
  return fnv1a(site_name, fnv1a(std::string_view("\0", 1), fnv1a(text)));
}

std::string site_part_file_name(std::uint64_t k, std::uint64_t n) {
  return "site.part-" + std::to_string(k) + "-of-" + std::to_string(n);
}

std::pair<std::uint64_t, std::uint64_t> part_slice(std::uint64_t total, std::uint64_t k, std::uint64_t n) {
  // Each slice ends where the next begins, so the N slices cover the total without gap or overlap.
  // For 10 items in 3 parts they are [0,3), [3,6) and [6,10); with fewer items than parts some
  // slices are empty.
  return {(k - 1) * total / n, k * total / n};
}

std::string encode_site_part(const SitePart& part) {
  Writer w;
  w.raw(kMagic);
  w.put(kVersion);
  w.u64(part.site_hash);
  w.u64(part.k);
  w.u64(part.n);
  w.text(part.file_name);
  w.text(part.text);
  w.text(part.site_name);
  w.u64(part.nx);
  w.u64(part.ny);
  w.u64(part.first_row);
  w.u64(part.end_row);
  w.u64(part.layers.size());
  for (const SitePartRows& rows : part.layers) {
    w.array(rows.c);
    w.array(rows.c_sources);
    w.array(rows.c_pdk);
    w.array(rows.wind_from);
    w.array(rows.wind_speed);
  }
  w.u64(part.first_point);
  w.u64(part.points.size());
  for (const site::PointResult& p : part.points) {
    w.u64(p.values.size());
    for (const site::PointValue& v : p.values) {
      w.put(v.c);
      w.put(v.c_pdk);
      w.put(v.wind_from);
      w.put(v.wind_speed);
      w.put(v.c_sources);
      w.u64(v.contributions.size());
      for (const site::Contribution& c : v.contributions) {
        w.u64(c.source);
        w.put(c.c);
      }
    }
  }
  w.u64(part.first_sample);
  w.u64(part.samples.size());
  for (const std::vector<site::WindValue>& sample : part.samples) {
    w.u64(sample.size());
    for (const site::WindValue& v : sample) put_wind(w, v);
  }
  w.u64(part.evaluations);
  // The hash is taken before its own 8 bytes are appended, so it covers all that precedes them.
  w.u64(fnv1a(w.bytes()));
  return std::move(w.bytes());
}

Result<SitePart> decode_site_part(std::string_view bytes, const std::string& file) {
  if (bytes.substr(0, kMagic.size()) != kMagic)
    return Failure{file + ": not a site part file (karmitas run SITE.toml --part K/N writes them)"};
  const auto damaged = [&](const std::string& why) {
    return Failure{file + ": a damaged site part file (" + why + ")"};
  };
  constexpr std::size_t kChecksum = 8;
  if (bytes.size() < kMagic.size() + kChecksum) return damaged("it ends early");
  const std::string_view body = bytes.substr(0, bytes.size() - kChecksum);
  Reader tail(bytes.substr(body.size()));
  if (tail.u64() != fnv1a(body)) return damaged("its checksum does not match its contents");
  Reader r(body);
  r.take(kMagic.size());
  if (r.get<std::uint32_t>() != kVersion) return damaged("a version this program does not read");
  SitePart part;
  part.site_hash = r.u64();
  part.k = r.u64();
  part.n = r.u64();
  part.file_name = r.text();
  part.text = r.text();
  part.site_name = r.text();
  part.nx = r.u64();
  part.ny = r.u64();
  part.first_row = r.u64();
  part.end_row = r.u64();
  if (!r.ok()) return damaged("it ends early");
  // The merge divides by N and uses K - 1 as an index, so both are checked here.
  if (part.n == 0 || part.k == 0 || part.k > part.n) return damaged("its K/N is not 1 <= K <= N");
  if (part.first_row > part.end_row || part.end_row > part.ny || part.nx > site::kMostGridNodes)
    return damaged("its rows lie outside the grid");
  const std::uint64_t nodes = (part.end_row - part.first_row) * part.nx;
  part.layers.resize(r.count(1));
  for (SitePartRows& rows : part.layers) {
    r.array(rows.c, nodes);
    r.array(rows.c_sources, nodes);
    r.array(rows.c_pdk, nodes);
    r.array(rows.wind_from, nodes);
    r.array(rows.wind_speed, nodes);
  }
  part.first_point = r.u64();
  part.points.resize(r.count(8));
  for (site::PointResult& p : part.points) {
    // 48 bytes is the least a value takes: five doubles and the count of its contributions.
    // Likewise a contribution takes 16 and a wind value 32.
    p.values.resize(r.count(48));
    for (site::PointValue& v : p.values) {
      v.c = r.get<double>();
      v.c_pdk = r.get<double>();
      v.wind_from = r.get<double>();
      v.wind_speed = r.get<double>();
      v.c_sources = r.get<double>();
      v.contributions.resize(r.count(16));
      for (site::Contribution& c : v.contributions) {
        c.source = r.u64();
        c.c = r.get<double>();
      }
    }
  }
  part.first_sample = r.u64();
  part.samples.resize(r.count(8));
  for (std::vector<site::WindValue>& sample : part.samples) {
    sample.resize(r.count(32));
    for (site::WindValue& v : sample) v = get_wind(r);
  }
  part.evaluations = r.u64();
  // One test covers all the reads since the header, because a failed read stays failed.
  if (!r.ok()) return damaged("it ends early");
  if (r.left() != 0) return damaged("bytes after its end");
  if (site_part_hash(part.text, part.site_name) != part.site_hash)
    return damaged("its site's hash does not match its text");
  return part;
}

}  // namespace km
