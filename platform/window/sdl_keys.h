// SDL keyboard events to the key codes the program reads: extended keys give
// 0 and their scan code (arrows, also on the keypad without Num Lock, 72 80
// 75 77; F1-F10 59-68; Home End PgUp PgDn Ins Del), Enter 13, Esc 27,
// Backspace 8, Tab 9; typed text gives its CP866 codes.
#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

namespace km {

// Codes of a key press; empty for keys that come as text or have no code.
std::vector<int> codes_for_key(SDL_Keycode key, Uint16 modifiers);

// Codes of typed text (UTF-8); characters outside CP866 are dropped.
std::vector<int> codes_for_text(std::string_view utf8);

// Alt+Enter: switches full screen, not a key of the program.
bool is_fullscreen_toggle(SDL_Keycode key, Uint16 modifiers);

}  // namespace km
