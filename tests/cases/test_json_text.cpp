// The JSON text writer: the same bytes as RapidJSON's writer gives for the
// same calls (the bytes the case JSON has always had): the commas of nested
// objects and arrays, every byte of a string escaped or kept as it did, and
// a text that outgrows its first room.
#include "cases/json_text.h"

#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <vector>

namespace km {
namespace {

std::string rapidjson_string(std::string_view s) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
  out.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
  return std::string(buffer.GetString(), buffer.GetSize());
}

std::string ours(std::string_view s) {
  std::string line;
  JsonText out(line);
  out.text(s);
  out.finish();
  return line;
}

TEST(JsonText, EscapesEveryByteAsRapidJsonDoes) {
  for (int b = 0; b < 256; ++b) {
    const std::string s = std::string("a") + static_cast<char>(b) + "z";
    EXPECT_EQ(ours(s), rapidjson_string(s)) << "byte " << b;
  }
  for (const char* s : {"", "load-1", "g/m³", "НЕ КОНЕЧНОЕ ЧИСЛО", "\"\\\"", "\x01\x1f\x7f"})
    EXPECT_EQ(ours(s), rapidjson_string(s)) << s;
}

TEST(JsonText, NestsObjectsAndArraysWithTheCommasOfRapidJson) {
  std::string line = "kept ";
  JsonText out(line);
  out.begin();
  out.key("a");
  out.whole(-9223372036854775807 - 1);
  out.key("b");
  out.begin();
  out.end();
  out.key("c");
  out.begin_array();
  out.begin();
  out.key("d");
  out.boolean(true);
  out.end();
  out.number(0.5f);
  out.boolean(false);
  out.end_array();
  const std::vector<float> many(3000, 0.012345678f);
  out.key("e");
  out.numbers(many, [](float v) { return v; });
  out.key("f");
  out.text("x");
  out.end();
  out.finish();

  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> theirs(buffer);
  theirs.StartObject();
  theirs.Key("a");
  theirs.Int64(-9223372036854775807 - 1);
  theirs.Key("b");
  theirs.StartObject();
  theirs.EndObject();
  theirs.Key("c");
  theirs.StartArray();
  theirs.StartObject();
  theirs.Key("d");
  theirs.Bool(true);
  theirs.EndObject();
  theirs.RawValue("0.5", 3, rapidjson::kNumberType);
  theirs.Bool(false);
  theirs.EndArray();
  theirs.Key("e");
  theirs.StartArray();
  for (std::size_t k = 0; k < many.size(); ++k) theirs.RawValue("0.012345678", 11, rapidjson::kNumberType);
  theirs.EndArray();
  theirs.Key("f");
  theirs.String("x");
  theirs.EndObject();
  EXPECT_EQ(line, "kept " + std::string(buffer.GetString(), buffer.GetSize()));
}

}  // namespace
}  // namespace km
