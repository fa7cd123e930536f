/*
 * Turns key presses and typed text into key codes by two paths. A press goes through
 * TypedKeys::key_down to codes_for_key, which answers for keys with fixed codes and gives an empty
 * list for printable ones; their characters come through TypedKeys::text and codes_for_text. The
 * paths share one flag, so key_down must see a press before text sees its characters.
 */
#include "platform/window/sdl_keys.h"

#include "core/text/cp866.h"
#include "platform/key_codes.h"

namespace km {
namespace {

std::vector<int> extended(int scan_code) { return {keys::kExtended, scan_code}; }

}  // namespace

bool is_fullscreen_toggle(SDL_Keycode key, Uint16 modifiers) {
  return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0;
}

std::vector<int> codes_for_key(SDL_Keycode key, Uint16 modifiers) {
  const bool num_lock = (modifiers & KMOD_NUM) != 0;
  // Or-ed into the four main arrows only: Up 72 becomes 200. Home, End and the keypad's arrows
  // ignore Shift.
  const int shifted = (modifiers & KMOD_SHIFT) != 0 ? keys::kShiftBit : 0;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return {keys::kEnter};
    case SDLK_ESCAPE: return {keys::kEsc};
    case SDLK_BACKSPACE: return {keys::kBackspace};
    case SDLK_TAB: return {keys::kTab};
    case SDLK_UP: return extended(keys::kUp | shifted);
    case SDLK_DOWN: return extended(keys::kDown | shifted);
    case SDLK_LEFT: return extended(keys::kLeft | shifted);
    case SDLK_RIGHT: return extended(keys::kRight | shifted);
    case SDLK_HOME: return extended(keys::kHome);
    case SDLK_END: return extended(keys::kEnd);
    case SDLK_PAGEUP: return extended(keys::kPageUp);
    case SDLK_PAGEDOWN: return extended(keys::kPageDown);
    case SDLK_INSERT: return extended(keys::kInsert);
    case SDLK_DELETE: return extended(keys::kDelete);
    default: break;
  }
  // SDL numbers these keys in a row, so the distance from F1 carries over: F10 gives 59 + 9 = 68.
  if (key >= SDLK_F1 && key <= SDLK_F10) return extended(keys::kF1 + static_cast<int>(key - SDLK_F1));
  if (is_keypad_decimal(key, modifiers)) return {'.'};
  // With Num Lock the keypad types digits (text input); without, it moves.
  if (!num_lock) {
    switch (key) {
      case SDLK_KP_8: return extended(keys::kUp);
      case SDLK_KP_2: return extended(keys::kDown);
      case SDLK_KP_4: return extended(keys::kLeft);
      case SDLK_KP_6: return extended(keys::kRight);
      case SDLK_KP_7: return extended(keys::kHome);
      case SDLK_KP_1: return extended(keys::kEnd);
      case SDLK_KP_9: return extended(keys::kPageUp);
      case SDLK_KP_3: return extended(keys::kPageDown);
      case SDLK_KP_0: return extended(keys::kInsert);
      case SDLK_KP_PERIOD: return extended(keys::kDelete);
      default: break;
    }
  }
  return {};
}

bool is_keypad_decimal(SDL_Keycode key, Uint16 modifiers) {
  return (modifiers & KMOD_NUM) != 0 && (key == SDLK_KP_PERIOD || key == SDLK_KP_COMMA || key == SDLK_KP_DECIMAL);
}

std::vector<int> TypedKeys::key_down(SDL_Keycode key, Uint16 modifiers) {
  // Set anew on every press, so a decimal key that brought no text cannot swallow the text of a
  // later key.
  keypad_text_follows_ = is_keypad_decimal(key, modifiers);
  return codes_for_key(key, modifiers);
}

std::vector<int> TypedKeys::text(std::string_view utf8) {
  if (keypad_text_follows_) {
    keypad_text_follows_ = false;
    return {};
  }
  return codes_for_text(utf8);
}

std::vector<int> codes_for_text(std::string_view utf8) {
  std::vector<int> codes;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = cp866_detail::decode_utf8(utf8, i);
    const char byte = cp866_detail::encode_char(cp);
    // A '?' that was not typed as one marks a character CP866 lacks.
    if (byte == '?' && cp != U'?') continue;
    // Through unsigned char, as Cyrillic codes start at 128 and would turn negative where char is
    // signed.
    codes.push_back(static_cast<unsigned char>(byte));
  }
  return codes;
}

}  // namespace km
