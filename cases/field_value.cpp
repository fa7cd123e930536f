/*
 * Turns a number from a case file into the 32-bit float its field holds, or into a refusal naming
 * the key and the number as written. Both number types become a double and must be finite;
 * whole-number editors then take one path and the rest another. The last function goes back, from
 * float to text.
 */
#include "cases/field_value.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace km {
namespace {

std::string text_of(FileNumber number) {
  if (const auto* whole = std::get_if<std::int64_t>(&number)) return std::to_string(*whole);
  const double v = std::get<double>(number);
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

Result<float> refuse(std::string_view key, FileNumber number, std::string_view why) {
  return Failure{std::string(key) + ": " + text_of(number) + " " + std::string(why)};
}

}  // namespace

Result<float> field_value(std::string_view key, EditorKind editor, const std::optional<CodeRange>& codes,
                          FileNumber number) {
  const double v = std::holds_alternative<std::int64_t>(number) ? static_cast<double>(std::get<std::int64_t>(number))
                                                                : std::get<double>(number);
  // Must come before the clamps, since NaN passes through std::clamp unchanged.
  if (!std::isfinite(v)) return refuse(key, number, "is not a finite number");
  if (editor == EditorKind::Whole) {
    if (v != std::trunc(v)) return refuse(key, number, "is not a whole number");
    // Clamped before the code check: 40000 is looked up as 32767, though a refusal still quotes
    // 40000.
    const double held = std::clamp(v, -32768.0, 32767.0);
    if (codes && !codes->contains(held))
      return refuse(key, number, "is not an accepted code (" + std::string(codes->text) + ")");
    return static_cast<float>(held);
  }
  // v is finite: std::clamp is fmax(fmin()) here, without their calls.
  const double held = std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX));
  const float value = static_cast<float>(held);
  // Tested after narrowing, so 1e-60, which is zero as a float, also becomes 1e-10.
  return value == 0.0f ? 1.0e-10f : value;
}

std::string case_file_number(float value) {
  char buffer[32];
  // The float overload matters: widened to double, 0.1f would print as 0.10000000149011612.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

}  // namespace km
