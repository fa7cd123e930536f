/*
 * Checks that the compile-time literal and the run-time conversion yield the same CP866 bytes,
 * that these convert back to UTF-8, and that unmappable characters become '?'.
 */
#include <gtest/gtest.h>

#include "core/text/cp866.h"

using namespace km;

TEST(Cp866, LiteralAndRuntimeConversionAgree) {
  constexpr auto lit = "ВЫХОД ёЁ ║═╗ abc"_cp;
  EXPECT_EQ(std::string(lit.view()), to_cp866("ВЫХОД ёЁ ║═╗ abc"));
  EXPECT_EQ(static_cast<unsigned char>(lit.view()[0]), 0x82);  // В
  EXPECT_EQ(cp866_to_utf8(lit.view()), "ВЫХОД ёЁ ║═╗ abc");
}

TEST(Cp866, LettersMapToTheirBytes) {
  EXPECT_EQ(to_cp866("Аяр"), std::string("\x80\xEF\xE0"));
  EXPECT_EQ(to_cp866("€"), "?");  // not in the code page
}
