// A table's rows by key, sorted once at compile time, so that a key read from
// a file is found in a few comparisons rather than against every row.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace km {

template <std::size_t N>
class KeyIndex {
 public:
  // `rows` has a member `key` (a std::string_view); keys are distinct.
  template <class Row>
  constexpr explicit KeyIndex(const std::array<Row, N>& rows) {
    for (std::size_t k = 0; k < N; ++k) sorted_[k] = {rows[k].key, k};
    std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  }

  // The row of `key`; N when no row has it.
  constexpr std::size_t find(std::string_view key) const {
    const auto at = std::lower_bound(sorted_.begin(), sorted_.end(), key,
                                     [](const Entry& e, std::string_view k) { return e.key < k; });
    return at != sorted_.end() && at->key == key ? at->row : N;
  }

 private:
  struct Entry {
    std::string_view key;
    std::size_t row = 0;
  };
  std::array<Entry, N> sorted_{};
};

}  // namespace km
