// The colour indices of the program's 16-colour palette, named by what they
// show once the run palette is set (shell/palette_setup): the standard EGA
// colours except 3, black for text and dark frame edges, and 5, the dark
// teal of the desktop.
#pragma once

namespace km::colours {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;  // title bars, the highlighted menu item
inline constexpr int kGreen = 2;
inline constexpr int kText = 3;     // black: texts and the dark edge of frames
inline constexpr int kRed = 4;      // warnings, values above their limit
inline constexpr int kDesktop = 5;  // dark teal work area
inline constexpr int kBrown = 6;
inline constexpr int kGrey = 7;      // panels, bars and windows
inline constexpr int kDarkGrey = 8;  // etched lines
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;  // the light edge of frames, texts on blue

}  // namespace km::colours
