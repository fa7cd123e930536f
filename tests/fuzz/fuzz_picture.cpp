// Fuzz harness of the picture readers: the bytes as a picture library (look
// up members, decode and draw them) and as a PCX file of their own (decode,
// draw clipped at the edges, encode again and decode to the same pixels).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "platform/pcx.h"
#include "platform/picture_library.h"

namespace {

void draw_everywhere(km::Surface& surface, const km::IndexedImage& image) {
  for (auto [x, y] : {std::pair{0, 0}, std::pair{80, 65}, std::pair{-5, -7}, std::pair{630, 470}}) {
    km::blit_indexed(surface, image, x, y);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::unique_ptr<km::Surface> surface;  // made only when there is something to draw
  auto canvas = [&]() -> km::Surface& {
    if (!surface) surface = std::make_unique<km::Surface>();
    return *surface;
  };

  for (std::string_view name : {"1.pbr", "karmit.pbr", "ruvo.pbr"}) {
    const auto member = km::find_library_member(bytes, name);
    if (!member) continue;
    // The member lies inside the input.
    if (member->data() < data || member->data() + member->size() > data + size) std::abort();
    if (const auto image = km::decode_pcx(*member)) draw_everywhere(canvas(), *image);
  }

  if (const auto image = km::decode_pcx(bytes)) {
    if (image->pixels.size() != static_cast<std::size_t>(image->width) * image->height) std::abort();
    draw_everywhere(canvas(), *image);
    const auto again = km::decode_pcx(km::encode_pcx(*image, km::standard_palette()));
    if (!again || again->pixels != image->pixels) std::abort();
  }

  // Any text makes a member name of 8 + 1 + 3 characters at most.
  const std::string_view text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 24));
  if (km::library_member_name(text).size() > 12) std::abort();
  return 0;
}
