// The known key closest to a mistyped one, for "unknown key" messages: the
// fewest single-character edits (a swap of two neighbours is one) when
// letter case is ignored, then when it counts; the first of equals.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace km {

std::string_view nearest_key(std::string_view key, std::span<const std::string_view> known);

// "unknown key 'KEY' in WHERE (nearest known key: 'K')".
std::string unknown_key_message(std::string_view key, std::string_view where, std::span<const std::string_view> known);

}  // namespace km
