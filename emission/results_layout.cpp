/*
 * Lists each text of the results panel with its position and colour, without drawing anything. The
 * rows come from the substance table, whose member pointers pick the matching value out of the
 * results, so both tables follow one substance order. Entries without a colour of their own use
 * the default of PlacedString.
 */
#include "emission/results_layout.h"

#include <charconv>

#include "core/results/substances.h"
#include "core/text/cp866.h"
#include "core/text/number_text.h"
#include "platform/colours.h"

namespace km {

// A value equal to its limit keeps the normal text colour, and so does NaN, since the comparison
// is then false.
int limit_colour(float value, float limit) { return value > limit ? colours::kRed : colours::kText; }

std::string limit_text(float limit) {
  char text[32];
  // Converts the float itself to the shortest text that reads back to it, so 0.085 gives "0.085"
  // without the digits a widening to double would bring out.
  std::string shown(text, std::to_chars(text, text + sizeof text, limit).ptr);
  if (shown.find('.') == std::string::npos) shown += ".0";
  return shown;
}

std::vector<PlacedString> results_texts(const EmissionResults& res) {
  const GroundLevel& gl = res.ground;
  std::vector<PlacedString> t;
  t.push_back({"ВЕЛИЧИНА ВЫБРОСОВ:"_cp.str(), 300, 83});
  t.push_back({"г/c"_cp.str(), 498, 83});  // Latin c, as the system has always shown it
  t.push_back({"мг/м3"_cp.str(), 560, 83});
  t.push_back({"КОНЦЕНТРАЦИЯ, C [мг/м3]"_cp.str(), 300, 260});
  t.push_back({"РЕЗУЛЬТАТ"_cp.str(), 480, 260});
  t.push_back({" ПДК"_cp.str(), 560, 260});

  for (std::size_t k = 0; k < kSubstanceCount; ++k) {
    const Substance& s = kSubstances[k];
    // Rows are 20 pixels apart: the first substance is at y = 120, the third at 160.
    const int y = 120 + 20 * static_cast<int>(k);
    t.push_back({std::string(s.screen_name), 300, y});
    t.push_back({significant(res.*s.emission, s.screen_digits), 490, y});
    t.push_back({significant(gl.*s.flue_gas_shown, s.screen_digits), 560, y});
  }

  t.push_back({"ПРИМЕЧАНИЕ:"_cp.str(), 300, 230, 4});
  t.push_back(
      {res.metod == 1 ? "Расчет выпонен по методике ВТИ"_cp.str() : "Расчет выпонен по методике Рихтера Л.А."_cp.str(),
       375, 230});

  // The concentration table: the names first, then values and limits.
  const auto row_y = [](std::size_t k) { return 290 + 20 * static_cast<int>(k); };
  for (std::size_t k = 0; k < kSubstanceCount; ++k)
    if (kSubstances[k].ground_on_screen) t.push_back({std::string(kSubstances[k].screen_name), 300, row_y(k)});
  for (std::size_t k = 0; k < kSubstanceCount; ++k) {
    const Substance& s = kSubstances[k];
    // A skipped substance leaves its row empty, because the position comes from its table index:
    // index 2 is at y = 330 whether or not index 1 is shown. The names loop above uses the same
    // rule, which keeps names and values level.
    if (!s.ground_on_screen) continue;
    const float value = gl.*s.ground;
    t.push_back({significant(value, s.ground_screen_digits), 490, row_y(k), limit_colour(value, s.limit)});
    // the limits' decimal points stand one under another
    const std::string limit = limit_text(s.limit);
    t.push_back({limit, limit.size() > 3 ? 560 : 565, row_y(k)});
  }

  t.push_back({"ПРИМЕЧАНИЕ:"_cp.str(), 300, 370, 4});
  t.push_back({"Представленная диаграмма характеризу-"_cp.str(), 375, 370});
  t.push_back({"ет относительную токсичность расчитанных выбросов,"_cp.str(), 300, 385});
  t.push_back({"выраженную, как сумму отношений Ci/ПДКi = 100%"_cp.str(), 300, 400});
  return t;
}

}  // namespace km
