// Reading site case files: a [site] table with [grid], [[substance]],
// [[group]], [[source]] and [[point]] for one site, or [[case]] entries each
// with [case.site] and its own [case.grid], [[case.substance]] ... for many.
// A source's rates are given (`emissions`) or taken from an emission case of
// the same file (`from_case`: a [[case]] entry with a name and
// [case.emission]; each [[substance]] says by `from` which result it is).
//
// Whether a file is a site file: cases/site_file_kind.h. The file is read
// within the case files' size cap (cases/case_file_limits.h).
//
// Any fault gives one line "FILE:LINE: ..." naming the key, as for the
// other case files (see case_reader.h), and nothing is computed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cases/site_memory.h"
#include "core/result.h"
#include "core/site/site_inputs.h"

namespace km {

struct SiteCase {
  std::string name;  // a [[case]] entry's name, else its number; a file of one site: ""
  int line = 0;
  site::SiteInputs inputs;
};

struct SiteSet {
  std::vector<SiteCase> sites;
  bool listed = false;  // [[case]] entries: each site has a directory of its own
};

// `memory_limit`: the bytes a site may ask for (cases/site_memory.h); a
// site above it is refused at its grid's step, naming the figure.
Result<SiteSet> parse_site_text(std::string_view text, std::string_view file_name,
                                std::uint64_t memory_limit = kDefaultSiteMemoryLimit);
Result<SiteSet> read_site_file(const std::filesystem::path& path, std::uint64_t memory_limit = kDefaultSiteMemoryLimit);

// A commented site file with every key (`karmitas template site`).
std::string site_template();

}  // namespace km
