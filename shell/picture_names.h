// Names of the pictures in the picture library and where the screens draw them.
#pragma once

namespace km {

inline constexpr const char* kSplashPicture = "ruvo.pbr";   // at (80, 120)
inline constexpr const char* kLogoPicture = "karmit.pbr";   // at (80, 65)
inline constexpr const char* kMainMenuPicture = "1.pbr";    // at (35, 340)
inline constexpr const char* kCalcMenuPicture = "2.pbr";    // at (188, 367)
inline constexpr const char* kAboutPicture = "3.pbr";       // at (130, 110)
inline constexpr const char* kEmissionPicture = "4.pbr";    // at (36, 85)
inline constexpr const char* kDispersionPicture = "5.pbr";  // at (70, 100)

}  // namespace km
