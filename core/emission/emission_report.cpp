#include "core/emission/emission_report.h"

#include "core/emission/emission_fields.h"
#include "core/fields/report_inputs.h"
#include "core/text/cp866.h"
#include "core/text/report_text.h"

namespace km {

std::string emission_report(const EmissionInputs& in, const EmissionResults& res) {
  const GroundLevel& gl = res.ground;
  ReportText text(2400);
  text.put("\n\t\t      Результат расчета выбросов вредных веществ"_cpv);
  text.put("\n                           энергетическим котлом"_cpv);
  text.put("\n\n                   Исходные данные для расчета:"_cpv);
  put_report_inputs(text, kEmissionFields, in);
  text.put("\n\n                         Результаты расчета:"_cpv);
  text.put("\n   Количество выбросов :        [г/c]                     [м3/мг]"_cpv);
  text.print("\n1. ОКСИДЫ АЗОТА        :        %5.2f                     %5.2f"_cpv, {double(res.Mno2), double(gl.Cno2V)});
  text.print("\n2. ОКСИДЫ СЕРЫ         :        %5.2f                     %5.2f"_cpv, {double(res.Mso2), double(gl.Cso2V)});
  text.print("\n3. ЗОЛОВЫЕ ЧАСТИЦЫ     :        %5.2f                     %5.2f"_cpv, {double(res.M3), double(gl.C3V)});
  text.print("\n4. ОКСИД УГЛЕРОДА      :        %5.2f                     %5.2f"_cpv, {double(res.Mco), double(gl.CcoV)});
  text.print("\n5. ПЕНТАОКСИД ВАННАДИЯ :        %5.2f                     %5.2f\n"_cpv, {double(res.Mv2o5), double(gl.Cv2o5V)});
  text.put("\n   Концентрация выбросов :      [мг/м3]                 ПДК, [м3/мг]"_cpv);
  text.print("\n1. ОКСИДЫ АЗОТА        :        %5.2f                     %5.3f"_cpv, {double(gl.Cno2), double(Cno2N)});
  text.print("\n2. ОКСИДЫ СЕРЫ         :        %5.2f                     %5.2f"_cpv, {double(gl.Cso2), double(Cso2N)});
  text.print("\n3. ЗОЛОВЫЕ ЧАСТИЦЫ     :        %5.2f                     %5.2f"_cpv, {double(gl.C3), double(C3N)});
  text.print("\n4. ОКСИД УГЛЕРОДА      :        %5.2f                     %5.2f"_cpv, {double(gl.Cco), double(CcoN)});
  text.print("\n5. ПЕНТАОКСИД ВАННАДИЯ :        %5.2f                     %5.2f"_cpv, {double(gl.Cv2o5), double(Cv2o5N)});
  text.put("\nПРИМЕЧАНИЕ: концентрация выбросов определена на уровне дыхания человека (1,5 м)"_cpv);
  return text.take();
}

}  // namespace km
