// Key codes for the in-process rig (test_support.h's ScreenHarness): keys
// named as the machine delivers them, lists of them, typed text.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"

namespace km::test {

// Key codes as the machine delivers them; arrows come as 0 and the scan code.
inline constexpr int kEnter = km::keys::kEnter, kEsc = km::keys::kEsc, kBackspace = km::keys::kBackspace;
struct Key {
  std::vector<int> codes;
  Key(int code) : codes{code} {}  // NOLINT: a plain code converts
  Key(std::vector<int> c) : codes(std::move(c)) {}
};
inline const Key kUp{std::vector<int>{km::keys::kExtended, km::keys::kUp}};
inline const Key kDown{std::vector<int>{km::keys::kExtended, km::keys::kDown}};
inline const Key kLeft{std::vector<int>{km::keys::kExtended, km::keys::kLeft}};
inline const Key kRight{std::vector<int>{km::keys::kExtended, km::keys::kRight}};

inline std::vector<int> codes(std::initializer_list<Key> keys) {
  std::vector<int> out;
  for (const Key& k : keys) out.insert(out.end(), k.codes.begin(), k.codes.end());
  return out;
}
// The characters of a text as key codes.
inline std::vector<int> typed(std::string_view text) { return {text.begin(), text.end()}; }
inline std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace km::test
