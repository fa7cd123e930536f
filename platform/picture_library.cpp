// The picture library file: finding a member by name, writing a library,
// drawing a member, and finding the file itself.
#include "platform/picture_library.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace km {
namespace {

// Reads, searches and writes picture libraries and draws pictures from them. Writer, search and
// cache all pass names through library_member_name, so they agree on one form of a name. A draw
// goes through picture, which loads the file on first use, walks the member headers and decodes
// the PCX data, and then blit_indexed copies the result to the surface. File bytes and decoded
// pictures stay in the PictureLibrary, failures included. Finding the file is separate work that
// yields a path and reads no contents.
constexpr std::uint8_t kLibrarySignature = 0x70;
constexpr std::uint8_t kMemberMark = 1;
constexpr std::size_t kNameOffset = 1;
constexpr std::size_t kNameSize = 12;
constexpr std::size_t kLengthOffset = 14;
constexpr std::size_t kBaseNameSize = 8;
constexpr std::size_t kExtensionSize = 3;
// Larger files are not picture libraries: a screen-sized picture takes at
// most 300 KB even when no run repeats, and the program draws seven. This
// also keeps a device, a runaway or a crafted file from being read whole.
constexpr std::uintmax_t kMaxLibraryBytes = 4u << 20;

// Changes only a to z, so the result does not depend on the locale.
char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string trim_spaces(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

// Each byte is widened before its shift, so a top byte of 0x80 or more cannot land in a sign bit.
// Bytes 2C 01 00 00 give 300.
std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
         (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// The 12 name bytes of a member header hold `wanted`, the rest of the
// field (if any) blank: spaces or zero bytes.
bool name_matches(std::span<const std::uint8_t> field, const std::string& wanted) {
  // Only the stored byte is folded to upper case, so `wanted` must already come from
  // library_member_name. An 11-character name such as "1       .PB" needs a blank twelfth byte.
  for (std::size_t i = 0; i < kNameSize; ++i) {
    const char c = static_cast<char>(field[i]);
    if (i < wanted.size()) {
      if (upper_ascii(c) != wanted[i]) return false;
    } else if (c != ' ' && c != '\0') {
      return false;
    }
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> read_file(const std::string& path) {
  std::error_code ec;
  // Asked before the size, so a directory or device is refused without being opened.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxLibraryBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The file may have shrunk since its size was taken; keep only the bytes really read.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

bool exists_as_file(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

// The result has at most 8 + 1 + 3 = 12 characters and so fits the name field. "picture01.jpeg"
// becomes "PICTURE0.JPE"; a short extension is not padded. The last dot is the one that splits the
// name.
std::string library_member_name(std::string_view name) {
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(), upper_ascii);
  const auto dot = upper.rfind('.');
  // Names follow the 8.3 rule: longer parts are cut, as the old file systems did.
  std::string base = trim_spaces(std::string_view(upper).substr(0, dot));
  base.resize(std::min(base.size(), kBaseNameSize));
  base.resize(kBaseNameSize, ' ');
  if (dot == std::string::npos) return base;
  std::string extension = trim_spaces(std::string_view(upper).substr(dot + 1));
  extension.resize(std::min(extension.size(), kExtensionSize));
  return base + "." + extension;
}

std::optional<std::span<const std::uint8_t>> find_library_member(std::span<const std::uint8_t> library,
                                                                 std::string_view name) {
  if (library.size() < kLibraryHeaderSize || library[0] != kLibrarySignature) return std::nullopt;
  const std::string wanted = library_member_name(name);
  std::size_t at = kLibraryHeaderSize;
  // `at` never passes the end, because each length is checked against the room left; otherwise
  // this unsigned subtraction would wrap.
  while (library.size() - at >= kMemberHeaderSize) {
    const auto header = library.subspan(at, kMemberHeaderSize);
    if (header[0] != kMemberMark) return std::nullopt;  // not a member: the list ends here
    const std::uint64_t length = read_u32(header, kLengthOffset);
    const std::size_t data_at = at + kMemberHeaderSize;
    const std::size_t room = library.size() - data_at;
    if (length > room) return std::nullopt;  // cut short: neither this member nor any later one is whole
    if (name_matches(header.subspan(kNameOffset, kNameSize), wanted)) {
      return library.subspan(data_at, static_cast<std::size_t>(length));
    }
    at = data_at + static_cast<std::size_t>(length);
  }
  return std::nullopt;
}

std::vector<std::uint8_t> build_library(std::span<const LibraryMember> members) {
  std::vector<std::uint8_t> out(kLibraryHeaderSize, 0);
  out[0] = kLibrarySignature;
  for (const LibraryMember& member : members) {
    std::vector<std::uint8_t> header(kMemberHeaderSize, 0);
    header[0] = kMemberMark;
    const std::string stored = library_member_name(member.name);
    // Bytes after a short name stay zero, which name_matches accepts as blank.
    std::copy(stored.begin(), stored.end(), header.begin() + kNameOffset);
    const auto length = static_cast<std::uint32_t>(member.data.size());
    for (int i = 0; i < 4; ++i) header[kLengthOffset + i] = static_cast<std::uint8_t>(length >> (8 * i));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), member.data.begin(), member.data.end());
  }
  return out;
}

const IndexedImage* PictureLibrary::picture(std::string_view name) const {
  if (!read_) {
    bytes_ = read_file(path_);
    // Set even when reading failed, so a missing file is not looked for again at each draw.
    read_ = true;
  }
  if (!bytes_) return nullptr;
  const std::string key = library_member_name(name);
  auto it = decoded_.find(key);
  if (it == decoded_.end()) {
    std::optional<IndexedImage> image;
    // A member that is absent or does not decode is stored as an empty entry, so later draws fail
    // without another search.
    if (const auto member = find_library_member(*bytes_, name)) image = decode_pcx(*member);
    it = decoded_.emplace(key, std::move(image)).first;
  }
  // Map entries do not move when others are added, so the pointer stays good while the library
  // object lives.
  return it->second ? &*it->second : nullptr;
}

bool PictureLibrary::draw(Surface& surface, std::string_view name, int x, int y) const {
  const IndexedImage* image = picture(name);
  if (image == nullptr) return false;
  blit_indexed(surface, *image, x, y);
  return true;
}

PictureLibraryPlace find_picture_library(std::string_view program_path) {
  namespace fs = std::filesystem;
  const std::string file_name = "pelmar.lib";
  PictureLibraryPlace place;
  place.path = file_name;
  std::error_code cwd_error;
  const fs::path cwd = fs::current_path(cwd_error);
  place.searched.push_back(cwd_error ? std::string(".") : cwd.string());
  if (exists_as_file(file_name)) {
    place.found = true;
    return place;
  }

  fs::path program(program_path);
  if (!program.has_parent_path()) {
    // Started through the search path: ask the system where the program is.
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, `program` keeps its bare name and `dir` is empty, which makes
    // both candidates relative to the current directory.
    if (!ec) program = self;
  }
  const fs::path dir = program.parent_path();
  // For /usr/bin/prog this tries /usr/share/karmitas/pelmar.lib, then /usr/bin/pelmar.lib.
  for (const fs::path& candidate : {dir / ".." / "share" / "karmitas" / file_name, dir / file_name}) {
    std::error_code ec;
    // The absolute form serves only the list of searched places; the file test uses the candidate
    // itself.
    const fs::path shown = fs::absolute(candidate.parent_path(), ec).lexically_normal();
    place.searched.push_back((ec ? candidate.parent_path().lexically_normal() : shown).string());
    if (exists_as_file(candidate)) {
      place.path = candidate.lexically_normal().string();
      place.found = true;
      return place;
    }
  }
  // Nothing found: `path` is still the bare file name and `found` is false.
  return place;
}

std::string locate_picture_library(std::string_view program_path) { return find_picture_library(program_path).path; }

}  // namespace km
