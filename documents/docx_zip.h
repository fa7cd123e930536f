// A zip archive in memory (libzip) of named parts in the order given, each
// with one fixed time stamp, so that the same parts give the same bytes.
#pragma once

#include <string>
#include <vector>

#include "core/result.h"

namespace km {

struct ZipPart {
  std::string name;  // e.g. "word/document.xml"
  std::string bytes;
  bool compress = true;  // false: stored (a PNG is compressed already)
};

Result<std::string> zip_parts(const std::vector<ZipPart>& parts);

}  // namespace km
