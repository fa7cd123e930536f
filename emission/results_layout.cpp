#include "emission/results_layout.h"

#include "core/text/number_text.h"
#include "platform/colours.h"
#include "core/text/cp866.h"

namespace km {

int limit_colour(float value, float limit) { return value > limit ? colours::kRed : colours::kText; }

std::vector<PlacedString> results_texts(const EmissionResults& res) {
  const GroundLevel& gl = res.ground;
  std::vector<PlacedString> t;
  t.push_back({"ВЕЛИЧИНА ВЫБРОСОВ:"_cp.str(), 300, 83});
  t.push_back({"г/c"_cp.str(), 498, 83});  // Latin c, as the system has always shown it
  t.push_back({"мг/м3"_cp.str(), 560, 83});
  t.push_back({"КОНЦЕНТРАЦИЯ, C [мг/м3]"_cp.str(), 300, 260});
  t.push_back({"РЕЗУЛЬТАТ"_cp.str(), 480, 260});
  t.push_back({" ПДК"_cp.str(), 560, 260});

  struct UpperRow {
    int y;
    std::string name;
    float emission;
    int emission_digits;
    float concentration;
    int concentration_digits;
  };
  const UpperRow upper[] = {
      {120, "ОКСИДОВ АЗОТА"_cp.str(), res.Mno2, 4, gl.Cno2V, 4},
      {140, "ОКСИДОВ СЕРЫ"_cp.str(), res.Mso2, 4, gl.Cso2V, 4},
      {160, "ЗОЛОВЫХ ЧАСТИЦ"_cp.str(), res.M3, 4, gl.C3V, 4},
      {180, "ОКСИДА УГЛЕРОДА"_cp.str(), res.Mco, 2, gl.CcoV, 2},
      {200, "ПЕНТАОКСИДА ВАНАДИЯ"_cp.str(), res.Mv2o5, 4, gl.Cv2o5V, 4},
  };
  for (const UpperRow& row : upper) {
    t.push_back({row.name, 300, row.y});
    t.push_back({significant(row.emission, row.emission_digits), 490, row.y});
    t.push_back({significant(row.concentration, row.concentration_digits), 560, row.y});
  }

  t.push_back({"ПРИМЕЧАНИЕ:"_cp.str(), 300, 230, 4});
  t.push_back({res.metod == 1 ? "Расчет выпонен по методике ВТИ"_cp.str() : "Расчет выпонен по методике Рихтера Л.А."_cp.str(),
               375, 230});

  struct LowerRow {
    int y;
    std::string name;
    float value;
    int digits;
    float limit;
    std::string limit_text;
    int limit_x;
  };
  const LowerRow lower[] = {
      {290, "ОКСИДОВ АЗОТА"_cp.str(), gl.Cno2, 4, Cno2N, "0.085", 560},
      {310, "ОКСИДОВ СЕРЫ"_cp.str(), gl.Cso2, 4, Cso2N, "0.5", 565},
      {330, "ЗОЛОВЫХ ЧАСТИЦ"_cp.str(), gl.C3, 3, C3N, "0.5", 565},
      {350, "ОКСИДА УГЛЕРОДА"_cp.str(), gl.Cco, 4, CcoN, "1.0", 565},
  };
  for (const LowerRow& row : lower) t.push_back({row.name, 300, row.y});
  for (const LowerRow& row : lower) {
    t.push_back({significant(row.value, row.digits), 490, row.y, limit_colour(row.value, row.limit)});
    t.push_back({row.limit_text, row.limit_x, row.y});
  }

  t.push_back({"ПРИМЕЧАНИЕ:"_cp.str(), 300, 370, 4});
  t.push_back({"Представленная диаграмма характеризу-"_cp.str(), 375, 370});
  t.push_back({"ет относительную токсичность расчитанных выбросов,"_cp.str(), 300, 385});
  t.push_back({"выраженную, как сумму отношений Ci/ПДКi = 100%"_cp.str(), 300, 400});
  return t;
}

}  // namespace km
