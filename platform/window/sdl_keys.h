// SDL keyboard events to the key codes the program reads: extended keys give
// 0 and their scan code (arrows, also on the keypad without Num Lock, 72 80
// 75 77, and with Shift 200 208 203 205; F1-F10 59-68; Home End PgUp PgDn
// Ins Del), Enter 13, Esc 27,
// Backspace 8, Tab 9; typed text gives its CP866 codes. The keypad's decimal
// key with Num Lock types the point, whatever text the keyboard layout gives
// it ("," in the Russian layout, other characters elsewhere).
#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

namespace km {

// Codes of a key press; empty for keys that come as text or have no code.
std::vector<int> codes_for_key(SDL_Keycode key, Uint16 modifiers);

// Codes of typed text (UTF-8); characters outside CP866 are dropped.
std::vector<int> codes_for_text(std::string_view utf8);

// The keypad's decimal key with Num Lock (its text is not read).
bool is_keypad_decimal(SDL_Keycode key, Uint16 modifiers);

// Key presses and typed text in the order the window delivers them: the text
// event that follows the keypad's decimal key is dropped, the key itself
// having given the point.
class TypedKeys {
 public:
  std::vector<int> key_down(SDL_Keycode key, Uint16 modifiers);
  std::vector<int> text(std::string_view utf8);

 private:
  bool keypad_text_follows_ = false;
};

// Alt+Enter: switches full screen, not a key of the program.
bool is_fullscreen_toggle(SDL_Keycode key, Uint16 modifiers);

}  // namespace km
