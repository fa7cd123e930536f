// What a site asks of memory, estimated before it is computed, so that a
// small file with many substances on a fine grid is refused with its figure
// instead of ending the program for want of memory.
#pragma once

#include <cstdint>
#include <string>

#include "core/site/site_inputs.h"

namespace km {

// The memory a site may ask for unless `karmitas run --memory-limit` says
// otherwise (stated in README.md).
inline constexpr std::uint64_t kDefaultSiteMemoryLimit = std::uint64_t{4} << 30;

// Bytes: the worst case of every substance and group at every node, their
// text in field.csv and the grid files, the maps' pages and the program.
std::uint64_t site_memory_bytes(const site::SiteInputs& in);

// "512 MiB", "9.3 GiB".
std::string memory_text(std::uint64_t bytes);

}  // namespace km
