// The key codes the machines deliver, as the PC keyboard gives them: a
// character's code, or 0 and then a scan code for an arrow or function key.
// The arrows' scan codes are also the codes of H, P, K and M, so wherever the
// program reads the second code alone those letters act as the arrows.
#pragma once

namespace km::keys {

inline constexpr int kExtended = 0;  // first code of an arrow or function key
inline constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kSpace = 32;
// Second codes.
inline constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77;
inline constexpr int kHome = 71, kEnd = 79, kPageUp = 73, kPageDown = 81, kInsert = 82, kDelete = 83;
inline constexpr int kF1 = 59;  // F1 to F10 follow one by one
// Shift with an arrow (the map screen's long steps): the arrow's scan code
// with bit 7 set, a code no other key gives.
inline constexpr int kShiftBit = 0x80;
inline constexpr int kShiftUp = kUp | kShiftBit, kShiftDown = kDown | kShiftBit;
inline constexpr int kShiftLeft = kLeft | kShiftBit, kShiftRight = kRight | kShiftBit;

}  // namespace km::keys
