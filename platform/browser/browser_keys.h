// Browser keyboard events to the key codes the program reads, the same codes
// as the window gives: extended keys 0 and their scan code (arrows 72 80 75
// 77, with Shift 200 208 203 205, Home End PgUp PgDn Ins Del), Enter 13,
// Esc 27, Backspace 8, Tab 9, and
// a typed character its CP866 code. The keypad needs no case of its own: the
// event's key value already says "8" or "ArrowUp" by the state of Num Lock;
// only its decimal key types the point whatever character the keyboard
// layout gives it ("," in the Russian layout).
#pragma once

#include <string_view>
#include <vector>

namespace km {

// The modifiers of a key event that make it a browser shortcut.
struct ShortcutModifiers {
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  bool alt_graph = false;  // AltGr types characters, though it reports Ctrl+Alt
  bool shift = false;      // no shortcut: Shift with an arrow gives the arrow's shifted code
};

// Codes of a key event's `key` value (UTF-8); empty for keys the program
// does not read, which are left to the browser: shortcuts with Ctrl, Alt or
// the system key, function keys, characters CP866 lacks.
// `keypad_decimal`: the event comes from the keypad's decimal key (its code
// "NumpadDecimal" or "NumpadComma").
std::vector<int> codes_for_browser_key(std::string_view key, ShortcutModifiers modifiers, bool keypad_decimal = false);

}  // namespace km
