#include "platform/browser/browser_keys.h"

#include <array>

#include "core/text/cp866.h"
#include "platform/key_codes.h"

namespace km {
namespace {

struct NamedKey {
  std::string_view name;
  int code;  // the code, or the scan code of an extended key
  bool extended;
  bool shifts = false;  // with Shift its code gains keys::kShiftBit (the arrows)
};

constexpr std::array<NamedKey, 14> kNamedKeys = {{
    {"Enter", keys::kEnter, false},
    {"Escape", keys::kEsc, false},
    {"Backspace", keys::kBackspace, false},
    {"Tab", keys::kTab, false},
    {"ArrowUp", keys::kUp, true, true},
    {"ArrowDown", keys::kDown, true, true},
    {"ArrowLeft", keys::kLeft, true, true},
    {"ArrowRight", keys::kRight, true, true},
    {"Home", keys::kHome, true},
    {"End", keys::kEnd, true},
    {"PageUp", keys::kPageUp, true},
    {"PageDown", keys::kPageDown, true},
    {"Insert", keys::kInsert, true},
    {"Delete", keys::kDelete, true},
}};

}  // namespace

std::vector<int> codes_for_browser_key(std::string_view key, ShortcutModifiers modifiers, bool keypad_decimal) {
  const bool shortcut = (modifiers.ctrl || modifiers.alt || modifiers.meta) && !modifiers.alt_graph;
  if (shortcut || key.empty()) return {};
  for (const NamedKey& named : kNamedKeys) {
    if (named.name != key) continue;
    if (named.extended) return {keys::kExtended, named.code | (named.shifts && modifiers.shift ? keys::kShiftBit : 0)};
    return {named.code};
  }
  // Without Num Lock the decimal key is Delete, named above.
  if (keypad_decimal) return {'.'};
  // A typed character is a key value of exactly one code point.
  std::size_t i = 0;
  const char32_t cp = cp866_detail::decode_utf8(key, i);
  if (i != key.size() || cp < 0x20 || cp == 0x7F) return {};
  const char byte = cp866_detail::encode_char(cp);
  if (byte == '?' && cp != U'?') return {};
  return {static_cast<unsigned char>(byte)};
}

}  // namespace km
