// The file of one slice of a site's calculation, DIR/site.part-K-of-N
// (`karmitas run SITE.toml --part K/N`), and what `karmitas merge` reads
// back from it. It holds what the merge needs and nothing else: the site
// file's text and name (so the merge rebuilds the inputs from it alone), a
// hash of the text and the site's name (parts of one site agree on it), K
// and N, and the computed values of the part's slice: the grid's rows
// [first_row, end_row) of every per-node array of each layer, the control
// points [first_point, ...) and the zones' boundary samples [first_sample,
// ...) counted over all zones in order. Numbers are stored as their bytes,
// little-endian, so the merge has the very doubles the part computed; a
// checksum over the whole file finds a damaged one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/result.h"
#include "core/site/site_field.h"
#include "core/site/site_result.h"

namespace km {

struct SitePartRows {
  std::vector<double> c, c_sources, c_pdk;
  std::vector<float> wind_from, wind_speed;
};

struct SitePart {
  std::uint64_t site_hash = 0;
  std::uint64_t k = 1, n = 1;
  std::string file_name;  // the site file as the run was given it (for messages)
  std::string text;       // its whole text
  std::string site_name;  // the site's name ([site] name)
  std::uint64_t nx = 0, ny = 0, first_row = 0, end_row = 0;
  std::vector<SitePartRows> layers;  // by layer: the rows' nodes, row by row
  std::uint64_t first_point = 0;
  std::vector<site::PointResult> points;  // their values (name, x, y and codes come from the inputs)
  std::uint64_t first_sample = 0;
  std::vector<std::vector<site::WindValue>> samples;  // by sample, by layer: c, c_sources, from, speed
  std::uint64_t evaluations = 0;                      // source·wind evaluations the part took
};

// The hash parts of one site agree on: of the site file's text and the site's name.
std::uint64_t site_part_hash(std::string_view text, std::string_view site_name);

// "site.part-K-of-N".
std::string site_part_file_name(std::uint64_t k, std::uint64_t n);

// The K-th of N slices of `total` items by position: [(K-1)·T/N, K·T/N).
std::pair<std::uint64_t, std::uint64_t> part_slice(std::uint64_t total, std::uint64_t k, std::uint64_t n);

std::string encode_site_part(const SitePart& part);
// Fails with "FILE: not a site part file ..." or "FILE: a damaged site part
// file (...)".
Result<SitePart> decode_site_part(std::string_view bytes, const std::string& file);

}  // namespace km
