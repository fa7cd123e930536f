// The site's methods as the site file, the outputs and the documents spell
// them, and the act that issued each.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/site/site_inputs.h"

namespace km::site {

struct MethodText {
  const char* name;  // the site file's value, as every output shows it
  const char* act;   // the act that issued the method, as the site document cites it
};

// In the order of `Method`.
inline constexpr std::array<MethodText, 2> kMethodTexts{{
    {"МРР-2017",
     "Методы расчетов рассеивания выбросов вредных (загрязняющих) веществ в атмосферном воздухе, утв. приказом "
     "Минприроды России от 06.06.2017 № 273"},
    {"ОНД-86", "ОНД-86, утв. Госкомгидрометом СССР 04.08.1986"},
}};
static_assert(static_cast<std::size_t>(Method::Mrr2017) == 0 && static_cast<std::size_t>(Method::Ond86) == 1);

constexpr const char* method_name(Method method) { return kMethodTexts[static_cast<std::size_t>(method)].name; }
constexpr const char* method_act(Method method) { return kMethodTexts[static_cast<std::size_t>(method)].act; }

namespace method_detail {

// The texts joined at compile time, so that the key table's meaning and
// example name the methods without spelling them again.
template <const std::string_view&... parts>
struct Joined {
  static constexpr auto chars = [] {
    std::array<char, (parts.size() + ... + 0)> out{};
    std::size_t at = 0;
    ((parts.copy(out.data() + at, parts.size()), at += parts.size()), ...);
    return out;
  }();
  static constexpr std::string_view text{chars.data(), chars.size()};
};

inline constexpr std::string_view kMrr2017 = method_name(Method::Mrr2017), kOnd86 = method_name(Method::Ond86);
inline constexpr std::string_view kQuote = "\"", kMeaning = "методика: ", kOr = " или ";

}  // namespace method_detail

// The key `method`'s meaning and the template's value: "методика: "МРР-2017" или "ОНД-86"", "\"МРР-2017\"".
inline constexpr std::string_view kMethodKeyMeaning =
    method_detail::Joined<method_detail::kMeaning, method_detail::kQuote, method_detail::kMrr2017,
                          method_detail::kQuote, method_detail::kOr, method_detail::kQuote, method_detail::kOnd86,
                          method_detail::kQuote>::text;
inline constexpr std::string_view kMethodKeyExample =
    method_detail::Joined<method_detail::kQuote, method_detail::kMrr2017, method_detail::kQuote>::text;

}  // namespace km::site
