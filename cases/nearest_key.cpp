/*
 * Finds the known key closest to a mistyped one and words the "unknown key" message around it.
 * nearest_key measures each candidate twice with osa_distance, once ignoring letter case and once
 * heeding it, and compares the two distances as a pair.
 */
#include "cases/nearest_key.h"

#include "cases/toml_text.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace km {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Optimal string alignment distance: insertions, deletions, substitutions
// and swaps of two neighbouring characters, each 1; `fold` compares letters
// without their case.
std::size_t osa_distance(std::string_view a, std::string_view b, bool fold) {
  const auto same = [fold](char x, char y) { return fold ? lower(x) == lower(y) : x == y; };
  const std::size_t width = b.size() + 1;
  // A flat table in which at(i, j) is the distance between the first i characters of `a` and the
  // first j of `b`; the last cell is the answer.
  std::vector<std::size_t> d((a.size() + 1) * width);
  const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * width + j]; };
  for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t substitution = at(i - 1, j - 1) + (same(a[i - 1], b[j - 1]) ? 0 : 1);
      std::size_t best = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, substitution});
      // The swap: "pb" against "bp" costs 1 here instead of two substitutions. The tests on i and
      // j keep the indices from going below 0.
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
        best = std::min(best, at(i - 2, j - 2) + 1);
      at(i, j) = best;
    }
  return at(a.size(), b.size());
}

}  // namespace

std::string_view nearest_key(std::string_view key, std::span<const std::string_view> known) {
  // Nearest without regard to case first ("bp" is "Bp"), then with it.
  std::string_view best;
  // Larger than any real distance, so the first candidate is taken; with no candidates the result
  // is an empty view.
  std::pair<std::size_t, std::size_t> best_distance{SIZE_MAX, SIZE_MAX};
  for (std::string_view candidate : known) {
    const std::pair distance{osa_distance(key, candidate, true), osa_distance(key, candidate, false)};
    // For "bp", "Bp" scores {0, 1} and beats "bt" with {1, 1}. The view kept points into the
    // caller's text.
    if (distance < best_distance) best = candidate, best_distance = distance;
  }
  return best;
}

std::string unknown_key_message(std::string_view key, std::string_view where, std::span<const std::string_view> known) {
  return "unknown key '" + printable_text(key) + "' in " + std::string(where) + " (nearest known key: '" +
         std::string(nearest_key(key, known)) + "')";
}

}  // namespace km
