// Rows of the results panel: given wind first, then the dangerous-wind
// values under "БЕЗ УЧЕТА ВЕТРА", then the dangerous wind speed.
#include "dispersion/results_panel.h"
#include "core/text/cp866.h"

namespace km {

std::vector<PanelRow> results_panel_rows(const DispersionResults& res) {
  return {
      {120, 4, "КООРДИНАТА МАКСИМАЛЬНОЙ СУММАРНОЙ"_cp.str(), ""},
      {140, 4, "ПРИЗЕМНОЙ КОНЦЕНТРАЦИИ"_cp.str(), ""},
      {160, 4, "ЗАГРЯЗНЯЮЩИХ ВЕЩЕСТВ, [ м ]"_cp.str(), ""},
      {190, 3, "ПРИ ЗАДАННОЙ СКОРОСТИ ВЕТРА"_cp.str(), significant(res.xmu, 5)},
      {210, 3, "БЕЗ УЧЕТА ВЕТРА"_cp.str(), significant(res.xm, 5)},
      {240, 4, "МАКСИМАЛЬНАЯ КОНЦЕНТРАЦИЯ"_cp.str(), ""},
      {260, 4, "ВРЕДНЫХ ВЫБРОСОВ, [ мг/куб.м ]"_cp.str(), ""},
      {290, 3, "ПРИ ЗАДАННОЙ СКОРОСТИ ВЕТРА"_cp.str(), significant(res.cmu, 4)},
      {310, 3, "БЕЗ УЧЕТА ВЕТРА"_cp.str(), significant(res.cm, 4)},
      {340, 4, "ОПАСНАЯ"_cp.str(), ""},
      {360, 4, "СКОРОСТЬ ВЕТРА, [ м/с ]"_cp.str(), significant(res.um, 5)},
  };
}

}  // namespace km
