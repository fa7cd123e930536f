// The known key closest to a mistyped one (fewest single-character edits;
// the first of equals), for "unknown key" messages.
#pragma once

#include <span>
#include <string_view>

namespace km {

std::string_view nearest_key(std::string_view key, std::span<const std::string_view> known);

}  // namespace km
