// Where the picture goes in a window or on a screen of a given size.
#include <gtest/gtest.h>

#include "platform/window/letterbox.h"

namespace km {
namespace {

struct LetterboxCase {
  const char* name;
  int width, height;
  PixelRect place;
};
// Shown by its name in test listings, not as the bytes of the object.
void PrintTo(const LetterboxCase& c, std::ostream* os) { *os << c.name; }

class Letterbox : public testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, LargestWholeScaleCentred) {
  const auto& c = GetParam();
  EXPECT_EQ(letterbox(c.width, c.height), c.place);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Letterbox,
                         testing::Values(LetterboxCase{"ExactWindow", 640, 480, {0, 0, 640, 480}},
                                         LetterboxCase{"SxgaScreen", 1280, 1024, {0, 32, 1280, 960}},
                                         LetterboxCase{"FullHdScreen", 1920, 1080, {320, 60, 1280, 960}},
                                         LetterboxCase{"QhdScreen", 2560, 1440, {320, 0, 1920, 1440}},
                                         LetterboxCase{"WindowJustTooNarrowShrinks", 639, 480, {0, 0, 639, 479}},
                                         LetterboxCase{"LowWideWindowShrinks", 800, 300, {200, 0, 400, 300}}),
                         [](const testing::TestParamInfo<LetterboxCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace km
