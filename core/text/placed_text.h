// A text with the top-left point where it goes on the screen and its colour.
#pragma once

#include <string_view>

namespace km {

struct PlacedText {
  std::string_view text{};  // CP866 on screens
  int x = 0, y = 0;
  int colour = 3;
  friend constexpr bool operator==(const PlacedText&, const PlacedText&) = default;
};

}  // namespace km
