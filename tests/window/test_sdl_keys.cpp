/*
 * Checks how SDL key presses and typed text become the program's key codes. A key press goes
 * through codes_for_key, which answers with codes for control, arrow and function keys and with an
 * empty list for keys whose character arrives separately as text. That text goes through
 * codes_for_text, one CP866 code per character. TypedKeys joins the two paths and remembers
 * between calls whether the next text belongs to a key already answered, so its tests feed it
 * key_down and text in the order of real typing.
 */
#include <gtest/gtest.h>

#include "platform/window/sdl_keys.h"

namespace km {
namespace {

struct KeyCase {
  const char* name;
  SDL_Keycode key;
  Uint16 mod;
  // Empty when the press itself gives nothing, as for a letter or Shift alone.
  std::vector<int> codes;
  // A friend defined here is found by GoogleTest through the argument's type, so a failure prints
  // the case's name instead of raw bytes.
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class SdlKeyCodes : public testing::TestWithParam<KeyCase> {};

TEST_P(SdlKeyCodes, AreTheProgramsCodes) { EXPECT_EQ(codes_for_key(GetParam().key, GetParam().mod), GetParam().codes); }

// Keys without a character give 0 and then a second code. Shift adds 128 to an arrow's second code
// (Up: 72 + 128 = 200) but leaves Page Down at 81, and Num Lock held on beside Shift changes
// nothing for Left (75 + 128 = 203).
INSTANTIATE_TEST_SUITE_P(
    Table, SdlKeyCodes,
    testing::Values(KeyCase{"Enter", SDLK_RETURN, KMOD_NONE, {13}},
                    KeyCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NUM, {13}}, KeyCase{"Esc", SDLK_ESCAPE, KMOD_NONE, {27}},
                    KeyCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8}}, KeyCase{"Up", SDLK_UP, KMOD_NONE, {0, 72}},
                    KeyCase{"Down", SDLK_DOWN, KMOD_NUM, {0, 80}}, KeyCase{"Left", SDLK_LEFT, KMOD_NONE, {0, 75}},
                    KeyCase{"Right", SDLK_RIGHT, KMOD_NONE, {0, 77}},
                    KeyCase{"KeypadUpWithoutNumLock", SDLK_KP_8, KMOD_NONE, {0, 72}},
                    KeyCase{"KeypadRightWithoutNumLock", SDLK_KP_6, KMOD_NONE, {0, 77}},
                    KeyCase{"KeypadDigitWithNumLockIsText", SDLK_KP_8, KMOD_NUM, {}},
                    KeyCase{"KeypadDecimalWithNumLockIsThePoint", SDLK_KP_PERIOD, KMOD_NUM, {'.'}},
                    KeyCase{"KeypadCommaWithNumLockIsThePoint", SDLK_KP_COMMA, KMOD_NUM, {'.'}},
                    KeyCase{"KeypadDecimalSeparatorIsThePoint", SDLK_KP_DECIMAL, KMOD_NUM, {'.'}},
                    KeyCase{"KeypadDecimalWithoutNumLockIsDelete", SDLK_KP_PERIOD, KMOD_NONE, {0, 83}},
                    KeyCase{"F1", SDLK_F1, KMOD_NONE, {0, 59}}, KeyCase{"F10", SDLK_F10, KMOD_NONE, {0, 68}},
                    KeyCase{"Delete", SDLK_DELETE, KMOD_NONE, {0, 83}}, KeyCase{"LetterIsText", SDLK_a, KMOD_NONE, {}},
                    KeyCase{"ShiftAlone", SDLK_LSHIFT, KMOD_NONE, {}},
                    KeyCase{"ShiftUp", SDLK_UP, KMOD_LSHIFT, {0, 200}},
                    KeyCase{"ShiftDown", SDLK_DOWN, KMOD_RSHIFT, {0, 208}},
                    KeyCase{"ShiftLeft", SDLK_LEFT, KMOD_LSHIFT | KMOD_NUM, {0, 203}},
                    KeyCase{"ShiftRight", SDLK_RIGHT, KMOD_LSHIFT, {0, 205}},
                    KeyCase{"ShiftPageDownAsWithout", SDLK_PAGEDOWN, KMOD_LSHIFT, {0, 81}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SdlText, TypedCharactersBecomeCp866) {
  EXPECT_EQ(codes_for_text("1.5"), (std::vector<int>{'1', '.', '5'}));
  // Each letter is two bytes in UTF-8 but must give a single code.
  EXPECT_EQ(codes_for_text("Пр"), (std::vector<int>{0x8F, 0xE0}));
  EXPECT_EQ(codes_for_text("€?"), (std::vector<int>{'?'}));  // no CP866 code: dropped
}

// The keypad's decimal key gives the point, and the text its layout sends
// with it ("," in the Russian layout, or a character CP866 lacks) is
// dropped; the comma key of the main block stays a comma.
TEST(SdlText, KeypadDecimalTypesThePointWhateverItsText) {
  for (const char* layout_text : {",", ".", "\xD9\xAB"}) {
    // A new object for each text, so no pending drop carries over from the previous round.
    TypedKeys keys;
    std::vector<int> codes = keys.key_down(SDLK_KP_PERIOD, KMOD_NUM);
    for (int c : keys.text(layout_text)) codes.push_back(c);
    // The digit's press gives no code and its text must come through: only the keypad key's own
    // text is dropped, leaving '.', '5'.
    for (int c : keys.key_down(SDLK_5, KMOD_NUM)) codes.push_back(c);
    for (int c : keys.text("5")) codes.push_back(c);
    EXPECT_EQ(codes, (std::vector<int>{'.', '5'})) << layout_text;
  }
  TypedKeys keys;
  EXPECT_EQ(keys.key_down(SDLK_COMMA, KMOD_NONE), std::vector<int>{});
  EXPECT_EQ(keys.text(","), std::vector<int>{','});
  // Without Num Lock the key is Delete and types no text to drop.
  EXPECT_EQ(keys.key_down(SDLK_KP_PERIOD, KMOD_NONE), (std::vector<int>{0, 83}));
  // Would be lost if the Delete press above had left a drop pending.
  EXPECT_EQ(keys.text("x"), std::vector<int>{'x'});
}

// Either Enter key counts with either Alt; without Alt, Enter stays an ordinary key.
TEST(SdlText, AltEnterSwitchesFullScreen) {
  EXPECT_TRUE(is_fullscreen_toggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(is_fullscreen_toggle(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(is_fullscreen_toggle(SDLK_RETURN, KMOD_NONE));
}

}  // namespace
}  // namespace km
