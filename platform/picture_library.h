// Named PCX pictures stored as members of one library file ("pelmar.lib").
//
// Layout: a 122-byte header whose byte 0 is 0x70, then members one after
// another, each an 84-byte member header followed by its data (a PCX file).
// Member header: byte 0 = 1; bytes 1-12 the upper-case name, base name
// padded with spaces to 8 characters, ".", extension; bytes 14-17 the data
// length, 32-bit little-endian.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pcx.h"
#include "platform/surface.h"

namespace km {

inline constexpr std::size_t kLibraryHeaderSize = 122;
inline constexpr std::size_t kMemberHeaderSize = 84;

// "1.pbr" -> "1       .PBR" (12 bytes); names without a dot get no extension.
std::string library_member_name(std::string_view name);

// Finds the data of the first member called `name` in the bytes of a library
// file; nothing when the header is wrong, the name is absent or the data is cut short.
std::optional<std::span<const std::uint8_t>> find_library_member(std::span<const std::uint8_t> library,
                                                                 std::string_view name);

struct LibraryMember {
  std::string name;  // any form; stored upper-cased and padded
  std::vector<std::uint8_t> data;
};
// Writes the bytes of a library file holding `members` in order.
std::vector<std::uint8_t> build_library(std::span<const LibraryMember> members);

// The library file of one run: read at the first draw and kept; each member
// is decoded the first time it is drawn and kept too, so a screen drawn again
// costs only the copy of its pictures.
class PictureLibrary {
 public:
  explicit PictureLibrary(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }

  // Draws member `name` with its upper-left corner at (x, y) as colour
  // indices, clipped to the surface. A missing file, a wrong header, a
  // missing name or bad data draw nothing; returns whether it drew.
  bool draw(Surface& surface, std::string_view name, int x, int y) const;

 private:
  const IndexedImage* picture(std::string_view name) const;

  std::string path_;
  // Filled on first use; drawing stays a const operation for the screens.
  mutable std::optional<std::vector<std::uint8_t>> bytes_;
  mutable bool read_ = false;
  mutable std::map<std::string, std::optional<IndexedImage>, std::less<>> decoded_;
};

// Where the program finds "pelmar.lib": the current directory first, then
// beside the installed program (share/karmitas) or the executable.
struct PictureLibraryPlace {
  std::string path;  // the file found, else "pelmar.lib"
  bool found = false;
  std::vector<std::string> searched;  // the places looked at, in order
};
PictureLibraryPlace find_picture_library(std::string_view program_path);
// find_picture_library(program_path).path
std::string locate_picture_library(std::string_view program_path);

}  // namespace km
