// A screen shot against its golden image, compared as decoded colour
// indices. A missing golden is written from the shot and the check fails; a
// differing shot is written beside the golden as NAME-ACTUAL.png and the
// failure gives the share of differing pixels. With KARMITAS_UPDATE_GOLDEN
// set, the shot replaces the golden and the check passes.
#pragma once

#include <filesystem>

#include <gtest/gtest.h>

namespace km::test {

::testing::AssertionResult matches_golden(const std::filesystem::path& shot, const std::filesystem::path& golden);

}  // namespace km::test
