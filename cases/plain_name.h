// A case's name as a directory name of its own: not empty, not "." or "..",
// no slash, backslash or control character, within the file-name limit.
#pragma once

#include <algorithm>
#include <string_view>

namespace km {

inline bool plain_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || b < 0x20 || b == 0x7F;
  });
}

}  // namespace km
