// The case JSON's floats: the same text as nlohmann::json's routine gives
// (the bytes the JSON has always had), on its layouts and on the values where
// the shortest, nearest digits and that routine's part (ties, values on the
// rounding boundary), and over a sweep of every bit pattern's neighbourhood.
#include "cases/json_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include <nlohmann/detail/conversions/to_chars.hpp>

namespace km {
namespace {

std::string ours(float v) {
  char text[kJsonFloatChars];
  return std::string(text, json_float(text, v));
}

std::string theirs(float v) {
  char text[64];
  return std::string(text, nlohmann::detail::to_chars(text, text + sizeof text, v));
}

TEST(JsonFloat, LaysOutTheDigitsAsTheJsonAlwaysHad) {
  const struct {
    float v;
    const char* text;
  } cases[] = {
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {1.0f, "1.0"},
      {1600.0f, "1600.0"},
      {123456.0f, "123456.0"},
      {1234567.0f, "1.234567e+06"},
      {1.5e7f, "1.5e+07"},
      {16777216.0f, "1.6777216e+07"},
      {1e8f, "1e+08"},
      {3.4028235e38f, "3.4028235e+38"},
      {0.04f, "0.04"},
      {0.0001f, "0.0001"},
      {1e-5f, "1e-05"},
      {1.5e-5f, "1.5e-05"},
      {1e-10f, "1e-10"},
      {1e-40f, "1e-40"},
      {1.4e-45f, "1e-45"},
      {-694.4445f, "-694.4445"},
      {224.09871f, "224.09871"},
      // Halfway between two shorter candidates: the upper one.
      {1.12890625f, "1.1289063"},
      {0.000244140625f, "0.00024414063"},
  };
  for (const auto& c : cases) EXPECT_EQ(ours(c.v), c.text) << c.text;
}

// Every 4099th bit pattern and its two neighbours, both signs: the layouts,
// the exponents, the ties and the boundary cases of every binade.
TEST(JsonFloat, GivesTheSameTextAsNlohmannJsonOverEveryBinade) {
  int compared = 0;
  for (std::uint64_t bits = 0; bits < 0x7F800000u; bits += 4099) {
    for (std::uint32_t b = static_cast<std::uint32_t>(bits); b < bits + 3 && b < 0x7F800000u; ++b) {
      for (const std::uint32_t sign : {0u, 0x80000000u}) {
        const float v = std::bit_cast<float>(b | sign);
        ASSERT_EQ(ours(v), theirs(v)) << std::hex << (b | sign);
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 3000000);
}

}  // namespace
}  // namespace km
