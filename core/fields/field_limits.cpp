/*
 * Turns a field's limits into the closing words of its refusal, leaving out an infinite side.
 */
#include "core/fields/field_limits.h"

#include <cmath>

namespace km {
namespace {

std::string bound(double value) { return significant(value, 5); }

}  // namespace

std::string limits_text(const Limits& limits) {
  const bool low = std::isfinite(limits.low), high = std::isfinite(limits.high);
  // Needs both ends included: kLossPercentage excludes 100, so it gets the two-part wording below.
  if (low && high && limits.low_included && limits.high_included)
    return "ОТ " + bound(limits.low) + " ДО " + bound(limits.high);
  // Stays empty when neither side is finite, as with kAnyValue.
  std::string text;
  if (low) text = (limits.low_included ? "НЕ МЕНЬШЕ " : "БОЛЬШЕ ") + bound(limits.low);
  if (low && high) text += " И ";
  if (high) text += (limits.high_included ? "НЕ БОЛЬШЕ " : "МЕНЬШЕ ") + bound(limits.high);
  return text;
}

}  // namespace km
