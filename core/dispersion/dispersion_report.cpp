// The dispersion report: one formatted write per row, each row starting
// with its line feed, stored as CR LF (the file starts with an empty line
// and its last line has no line end). Floats are printed at double
// precision; concentrations are the profile values divided by 10 (mg/m3).
#include <string>

#include "core/dispersion/dispersion_report.h"
#include "core/text/cp866.h"
#include "core/text/report_text.h"

namespace km {

std::string dispersion_report(const DispersionInputs& in, const DispersionResults& res) {
  ReportText text;
  text.put("\n\t\t      Результат расчета рассеивания суммарных выбросов"_cp);
  text.put("\n                         ( оксиды азота + оксиды серы )"_cp);
  text.put("\n\n                   Исходные данные для расчета:"_cp);
  text.printf("\n1. Количество выбросов оксидов серы, мг/м3 :          %1.2f"_cp.c_str(), double(in.Mso2));
  text.printf("\n2. Количество выбросов оксидов азота, мг/м3 :         %1.2f"_cp.c_str(), double(in.Mno2));
  text.printf("\n3. Высота дымовой трубы, м :                          %1.2f"_cp.c_str(), double(in.h));
  text.printf("\n4. Диаметр устья дымовой трубы, м :                   %1.2f"_cp.c_str(), double(in.d));
  text.printf("\n5. Скорость газов в устье трубы, м/с :                %1.2f"_cp.c_str(), double(in.w0));
  text.printf("\n6. Скорость воздуха, м/с :                            %1.2f"_cp.c_str(), double(in.u));
  text.printf("\n7. Теоретический объем воздуха, м3/кг :               %1.2f"_cp.c_str(), double(in.vw0));
  text.printf("\n8. Разность температур уходящих газов и окр. воздуха :%1.2f"_cp.c_str(), double(in.dt));
  text.printf("\n9. Температура уходящих газов, град. С :              %1.2f"_cp.c_str(), double(in.tuh));
  text.printf("\n10.Коэффициент избытка воздуха уходящих газов :       %1.2f"_cp.c_str(), double(in.alfa));
  text.printf("\n11.Коэффициент стратификации :                        %1.2f"_cp.c_str(), double(in.a));
  text.printf("\n12.Шаг в направлении распространения ветра, м :       %1.2f"_cp.c_str(), double(in.hx));
  text.printf("\n13.Шаг в перпендикулярном направлении, м :            %1.2f"_cp.c_str(), double(in.hy));
  text.printf("\n14.Расчетное число точек :                            %d"_cp.c_str(), int(in.n1));
  text.put("\n\n                         Результаты расчета:"_cp);
  text.put("\n              Таблица изменения приземных концентраций"_cp);
  text.put("\n                       вдоль оси направления ветра "_cp);
  text.put("\n   X, м        Cx          Cxu        Y,м        Cy         Cyu"_cp);
  for (std::size_t i = 0; i < res.x.size(); ++i)
    text.printf("\n   %1.1f      %1.3f      %1.3f      %1.1f      %1.3f       %1.3f"_cp.c_str(),
             double(res.x[i]), double(res.cx[i]) / 10, double(res.cxu[i]) / 10, double(res.y[i]),
             double(res.cy[i]) / 10, double(res.cyu[i]) / 10);
  text.put("\n где  Cx, Cxu - соответственно концентрация выбросов без учета ветра и"_cp);
  text.put("\n                концентрация вредных выбросов при заданной скорости ветра"_cp);
  text.put("\n1. Максимальная концентрация вредных выбросов, [мг/м3]"_cp);
  text.printf("\n   БЕЗ УЧЕТА СКОРОСТИ ВЕТРА     :        %1.2f"_cp.c_str(), double(res.cm));
  text.printf("\n   ПРИ ЗАДАННОЙ СКОРОСТИ ВЕТРА  :        %1.2f"_cp.c_str(), double(res.cmu));
  text.put("\n2. Координата максимальной концентрации суммарных выбросов, м"_cp);
  text.printf("\n   БЕЗ УЧЕТА СКОРОСТИ ВЕТРА     :        %1.2f"_cp.c_str(), double(res.xm));
  text.printf("\n   ПРИ ЗАДАННОЙ СКОРОСТИ ВЕТРА  :        %1.2f"_cp.c_str(), double(res.xmu));
  text.printf("\n3. ОПАСНАЯ СКОРОСТЬ ВЕТРА, м/c  :        %1.2f"_cp.c_str(), double(res.um));
  text.put("\nПРИМЕЧАНИЕ: концентрация выбросов определена на уровне дыхания человека (1,5 м)"_cp);
  return text.take();
}

}  // namespace km
