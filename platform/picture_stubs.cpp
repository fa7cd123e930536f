// Temporary empty definitions of the picture library (see painter_stubs.cpp).
#include "platform/pcx.h"
#include "platform/picture_library.h"

namespace km {
// Answers library and PCX calls with fixed empty results, drawing nothing and reporting false,
// except that locating the library gives its bare file name; the signatures match the real
// definitions, so a program can link only one of the two sets.
std::string library_member_name(std::string_view) { return {}; }
std::optional<std::span<const std::uint8_t>> find_library_member(std::span<const std::uint8_t>, std::string_view) {
  return std::nullopt;
}
std::vector<std::uint8_t> build_library(std::span<const LibraryMember>) { return {}; }
bool PictureLibrary::draw(Surface&, std::string_view, int, int) const { return false; }
std::string locate_picture_library(std::string_view) { return "pelmar.lib"; }
std::optional<IndexedImage> decode_pcx(std::span<const std::uint8_t>) { return std::nullopt; }
std::vector<std::uint8_t> encode_pcx(const IndexedImage&, const Palette&) { return {}; }
void blit_indexed(Surface&, const IndexedImage&, int, int) {}
}  // namespace km
