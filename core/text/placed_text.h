// A text with the top-left point where it goes on the screen and its colour:
// PlacedText for texts that live as long as the program (tables, literals),
// PlacedString for texts made at run time (numbers as shown).
#pragma once

#include <string>
#include <string_view>

namespace km {

template <class Text>
struct Placed {
  Text text{};  // CP866 on screens
  int x = 0, y = 0;
  int colour = 3;  // colours::kText
  // Implicitly constexpr where Text compares so (string_view; not every
  // library's std::string).
  friend bool operator==(const Placed&, const Placed&) = default;
};

using PlacedText = Placed<std::string_view>;
using PlacedString = Placed<std::string>;

}  // namespace km
