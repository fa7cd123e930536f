/*
 * Copies the SVG text while giving each distinct surface number a new one by first appearance.
 * Definitions and references share one map, so links between them still hold.
 */
#include "maps/svg_surface_ids.h"

#include <map>

namespace km {

std::string number_svg_surfaces_in_order(std::string_view svg) {
  constexpr std::string_view kName = "surface";
  std::string out;
  out.reserve(svg.size());
  std::map<std::string_view, int> numbers;
  std::size_t from = 0;
  for (std::size_t at = svg.find(kName); at != std::string_view::npos; at = svg.find(kName, at)) {
    // Only an id or a reference: "surfaceN" right after a quote or a '#'.
    const bool named = at > 0 && (svg[at - 1] == '"' || svg[at - 1] == '#');
    std::size_t end = at + kName.size();
    while (end < svg.size() && svg[end] >= '0' && svg[end] <= '9') ++end;
    // Other uses of the word are skipped without moving `from`, so they are copied unchanged with
    // the next piece.
    if (!named || end == at + kName.size()) {
      at += kName.size();
      continue;
    }
    const std::string_view old_number = svg.substr(at + kName.size(), end - at - kName.size());
    // An old number seen before keeps its entry: 12, 7, 12 become 1, 2, 1.
    const int number = numbers.emplace(old_number, static_cast<int>(numbers.size()) + 1).first->second;
    out.append(svg.substr(from, at + kName.size() - from));
    out += std::to_string(number);
    from = at = end;
  }
  out.append(svg.substr(from));
  return out;
}

}  // namespace km
