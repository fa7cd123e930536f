/*
 * Tells whether a file holds a site, cheapest test first. A byte search streams the file in
 * blocks, and only a file that might name the key is read whole and parsed. The search can only
 * rule a file out; a yes comes from the parsed tables.
 */
#include "cases/site_file_kind.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <new>

#include "cases/case_file_limits.h"
#include "cases/site_root.h"
#include "cases/toml_text.h"

namespace km {
namespace {

// The key `site` is written with its letters, or with an escape (\u0073ite)
// in a quoted key; a text with neither holds no site.
bool may_name_site(std::string_view text) {
  // May say yes wrongly ("website" in a comment), which costs one parse; a wrong no would lose a
  // site.
  return text.find("site") != std::string_view::npos || text.find("\\u") != std::string_view::npos ||
         text.find("\\U") != std::string_view::npos;
}

bool file_may_name_site(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  constexpr std::size_t kKeep = 3;  // bytes of a block's end that may begin "site" in the next
  std::array<char, (1 << 16) + kKeep> block{};
  std::size_t kept = 0;
  // A short last read sets the stream's fail state, which ends the loop after that block is
  // searched.
  for (std::size_t total = 0; total <= kMaxCaseFileBytes && in;) {
    in.read(block.data() + kept, static_cast<std::streamsize>(block.size() - kept));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    total += got;
    const std::string_view seen(block.data(), kept + got);
    if (may_name_site(seen)) return true;
    // Three bytes are enough because the longest pattern has four: "si" ending one block meets
    // "te" from the next.
    kept = std::min(kKeep, seen.size());
    std::copy(seen.end() - static_cast<std::ptrdiff_t>(kept), seen.end(), block.data());
  }
  return false;
}

}  // namespace

bool holds_site(const toml::table& root) {
  if (root.contains("site")) return true;
  const toml::node* list = root.get("case");
  // A `case` that is a plain table, not an array, gives null here and counts as no site.
  const toml::array* entries = list != nullptr ? list->as_array() : nullptr;
  if (entries == nullptr) return false;
  for (const toml::node& entry : *entries)
    if (const toml::table* t = entry.as_table(); t != nullptr && t->contains("site")) return true;
  return false;
}

bool holds_site(std::string_view text) {
  if (!may_name_site(text)) return false;
  const Result<toml::table> root = parse_toml_text(text, "");
  return root && holds_site(*root);
}

bool is_site_file(const std::string& path) {
  if (!file_may_name_site(path)) return false;
  try {
    const Result<std::string> text = read_case_bytes(path);
    return text && holds_site(*text);
  } catch (const std::bad_alloc&) {
    // Running out of memory while reading or parsing also answers no.
    return false;
  }
}

}  // namespace km
