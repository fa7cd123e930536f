// The dispersion report: one formatted write per row, each row starting
// with its line feed, stored as CR LF (the file starts with an empty line
// and its last line has no line end). Floats are printed at double
// precision; concentrations are the profile values divided by 10 (mg/m3).
#include <string>

#include "core/dispersion/dispersion_fields.h"
#include "core/dispersion/dispersion_report.h"
#include "core/fields/report_inputs.h"
#include "core/text/cp866.h"
#include "core/text/report_text.h"

namespace km {

std::string dispersion_report(const DispersionInputs& in, const DispersionResults& res) {
  ReportText text(1600 + 80 * res.x.size());
  text.put("\n\t\t      Результат расчета рассеивания суммарных выбросов"_cpv);
  text.put("\n                         ( оксиды азота + оксиды серы )"_cpv);
  text.put("\n\n                   Исходные данные для расчета:"_cpv);
  put_report_inputs(text, kDispersionFields, in);
  text.put("\n\n                         Результаты расчета:"_cpv);
  text.put("\n              Таблица изменения приземных концентраций"_cpv);
  text.put("\n                       вдоль оси направления ветра "_cpv);
  text.put("\n   X, м        Cx          Cxu        Y,м        Cy         Cyu"_cpv);
  for (std::size_t i = 0; i < res.x.size(); ++i)
    text.print("\n   %1.1f      %1.3f      %1.3f      %1.1f      %1.3f       %1.3f"_cpv,
               {double(res.x[i]), double(res.cx[i]) / 10, double(res.cxu[i]) / 10, double(res.y[i]),
                double(res.cy[i]) / 10, double(res.cyu[i]) / 10});
  text.put("\n где  Cx, Cxu - соответственно концентрация выбросов без учета ветра и"_cpv);
  text.put("\n                концентрация вредных выбросов при заданной скорости ветра"_cpv);
  text.put("\n1. Максимальная концентрация вредных выбросов, [мг/м3]"_cpv);
  text.print("\n   БЕЗ УЧЕТА СКОРОСТИ ВЕТРА     :        %1.2f"_cpv, {double(res.cm)});
  text.print("\n   ПРИ ЗАДАННОЙ СКОРОСТИ ВЕТРА  :        %1.2f"_cpv, {double(res.cmu)});
  text.put("\n2. Координата максимальной концентрации суммарных выбросов, м"_cpv);
  text.print("\n   БЕЗ УЧЕТА СКОРОСТИ ВЕТРА     :        %1.2f"_cpv, {double(res.xm)});
  text.print("\n   ПРИ ЗАДАННОЙ СКОРОСТИ ВЕТРА  :        %1.2f"_cpv, {double(res.xmu)});
  text.print("\n3. ОПАСНАЯ СКОРОСТЬ ВЕТРА, м/c  :        %1.2f"_cpv, {double(res.um)});
  text.put("\nПРИМЕЧАНИЕ: концентрация выбросов определена на уровне дыхания человека (1,5 м)"_cpv);
  return text.take();
}

}  // namespace km
