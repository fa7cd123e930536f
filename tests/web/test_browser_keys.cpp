// The browser's key events give the window's key codes; shortcuts and keys
// the program does not read stay with the browser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/browser/browser_keys.h"

namespace km {
namespace {

struct KeyCase {
  const char* key;
  ShortcutModifiers modifiers;
  std::vector<int> codes;
};

TEST(BrowserKeys, KeyValuesGiveTheWindowsCodes) {
  const ShortcutModifiers none{};
  const ShortcutModifiers ctrl{.ctrl = true};
  const ShortcutModifiers alt{.alt = true};
  const ShortcutModifiers meta{.meta = true};
  const ShortcutModifiers alt_graph{.ctrl = true, .alt = true, .alt_graph = true};
  const ShortcutModifiers shift{.shift = true};
  const std::vector<KeyCase> cases = {
      {"Enter", none, {13}},
      {"Escape", none, {27}},
      {"Backspace", none, {8}},
      {"Tab", none, {9}},
      {"ArrowUp", none, {0, 72}},
      {"ArrowDown", none, {0, 80}},
      {"ArrowLeft", none, {0, 75}},
      {"ArrowRight", none, {0, 77}},
      {"Home", none, {0, 71}},
      {"End", none, {0, 79}},
      {"PageUp", none, {0, 73}},
      {"PageDown", none, {0, 81}},
      {"Insert", none, {0, 82}},
      {"Delete", none, {0, 83}},
      // Shift with an arrow: the arrow's code with bit 7 set; other keys as without it.
      {"ArrowUp", shift, {0, 200}},
      {"ArrowDown", shift, {0, 208}},
      {"ArrowLeft", shift, {0, 203}},
      {"ArrowRight", shift, {0, 205}},
      {"PageDown", shift, {0, 81}},
      {"Y", shift, {'Y'}},
      {" ", none, {32}},
      {"7", none, {'7'}},
      {".", none, {'.'}},
      {"Y", none, {'Y'}},
      {"y", none, {'y'}},
      {"Д", none, {0x84}},
      {"я", none, {0xEF}},
      {"ё", none, {0xF1}},
      {"№", none, {0xFC}},
      {"@", alt_graph, {'@'}},  // AltGr types, though it reports Ctrl and Alt
      // Left to the browser: its shortcuts, keys without a code, characters CP866 lacks.
      {"r", ctrl, {}},
      {"ArrowLeft", alt, {}},
      {"Enter", alt, {}},
      {"c", meta, {}},
      {"F5", none, {}},
      {"F1", none, {}},
      {"Shift", none, {}},
      {"Dead", none, {}},
      {"Unidentified", none, {}},
      {"€", none, {}},
      {"", none, {}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(codes_for_browser_key(c.key, c.modifiers), c.codes) << '"' << c.key << '"';
}

// The keypad's decimal key types the point whatever character the layout
// gives it; without Num Lock it is Delete, and its shortcuts stay the browser's.
TEST(BrowserKeys, KeypadDecimalTypesThePoint) {
  for (const char* key : {",", ".", "\xD9\xAB", "Unidentified"})
    EXPECT_EQ(codes_for_browser_key(key, {}, true), std::vector<int>{'.'}) << key;
  EXPECT_EQ(codes_for_browser_key("Delete", {}, true), (std::vector<int>{0, 83}));
  EXPECT_EQ(codes_for_browser_key(",", {.ctrl = true}, true), std::vector<int>{});
  EXPECT_EQ(codes_for_browser_key(",", {}), std::vector<int>{','});  // the main block's comma
}

}  // namespace
}  // namespace km
