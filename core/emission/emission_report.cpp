#include "core/emission/emission_report.h"

#include "core/text/cp866.h"
#include "core/text/report_text.h"

namespace km {

std::string emission_report(const EmissionInputs& in, const EmissionResults& res) {
  const GroundLevel& gl = res.ground;
  ReportText text;
  text.put("\n\t\t      Результат расчета выбросов вредных веществ"_cp);
  text.put("\n                           энергетическим котлом"_cp);
  text.put("\n\n                   Исходные данные для расчета:"_cp);
  text.printf("\n1. Количество котлов :                        %d"_cp.c_str(), static_cast<int>(in.nk));
  text.printf("\n2. Номинальная нагрузка котла, кг/с :         %1.2f"_cp.c_str(), static_cast<double>(in.Dn));
  text.printf("\n3. Фактическая нагрузка котла, кг/с :         %1.2f"_cp.c_str(), static_cast<double>(in.Df));
  text.printf("\n4. Адиабадная температура сжигания, град. С : %1.2f"_cp.c_str(), static_cast<double>(in.Tag));
  text.printf("\n5. Расчетный расход топлива на котел, кг/с :  %1.2f"_cp.c_str(), static_cast<double>(in.Bp));
  text.printf("\n6. Теплота сгорания топлива, кДж/кг :         %1.2f"_cp.c_str(), static_cast<double>(in.Qpn));
  text.printf("\n7. Объем газов, м3/кг :                       %1.2f"_cp.c_str(), static_cast<double>(in.Vg));
  text.printf("\n8. Содержание азота в топливе, проц. :        %1.2f"_cp.c_str(), static_cast<double>(in.Np));
  text.printf("\n9. Содержание серы в топливе, проц. :         %1.2f"_cp.c_str(), static_cast<double>(in.Sp));
  text.printf("\n10.Содержание золы в топливе, проц. :         %1.2f"_cp.c_str(), static_cast<double>(in.Ap));
  text.printf("\n11.Избыток воздуха в горелках :               %1.2f"_cp.c_str(), static_cast<double>(in.ag));
  text.printf("\n12.Избыток воздуха в топке :                  %1.2f"_cp.c_str(), static_cast<double>(in.a));
  text.printf("\n13.Доля первичного воздуха :                  %1.2f"_cp.c_str(), static_cast<double>(in.a1));
  text.printf("\n14.Доля третичного воздуха, проц. :           %1.2f"_cp.c_str(), static_cast<double>(in.Vtr));
  text.printf("\n15.Величина присосов в топке :                %1.2f"_cp.c_str(), static_cast<double>(in.dat));
  text.printf("\n16.Степень рециркуляции газов :               %1.2f"_cp.c_str(), static_cast<double>(in.r));
  text.printf("\n17.Отношение скоростей воздуха в горелке :    %1.2f"_cp.c_str(), static_cast<double>(in.dW));
  text.printf("\n18.Потеря с хим. недожогом :                  %1.2f"_cp.c_str(), static_cast<double>(in.q3));
  text.printf("\n19.Потеря с мех. недожогом :                  %1.2f"_cp.c_str(), static_cast<double>(in.q4));
  text.put("\n\n                         Результаты расчета:"_cp);
  text.put("\n   Количество выбросов :        [г/c]                     [м3/мг]"_cp);
  text.printf("\n1. ОКСИДЫ АЗОТА        :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(res.Mno2), static_cast<double>(gl.Cno2V));
  text.printf("\n2. ОКСИДЫ СЕРЫ         :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(res.Mso2), static_cast<double>(gl.Cso2V));
  text.printf("\n3. ЗОЛОВЫЕ ЧАСТИЦЫ     :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(res.M3), static_cast<double>(gl.C3V));
  text.printf("\n4. ОКСИД УГЛЕРОДА      :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(res.Mco), static_cast<double>(gl.CcoV));
  text.printf("\n5. ПЕНТАОКСИД ВАННАДИЯ :        %5.2f                     %5.2f\n"_cp.c_str(), static_cast<double>(res.Mv2o5), static_cast<double>(gl.Cv2o5V));
  text.put("\n   Концентрация выбросов :      [мг/м3]                 ПДК, [м3/мг]"_cp);
  text.printf("\n1. ОКСИДЫ АЗОТА        :        %5.2f                     %5.3f"_cp.c_str(), static_cast<double>(gl.Cno2), static_cast<double>(Cno2N));
  text.printf("\n2. ОКСИДЫ СЕРЫ         :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(gl.Cso2), static_cast<double>(Cso2N));
  text.printf("\n3. ЗОЛОВЫЕ ЧАСТИЦЫ     :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(gl.C3), static_cast<double>(C3N));
  text.printf("\n4. ОКСИД УГЛЕРОДА      :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(gl.Cco), static_cast<double>(CcoN));
  text.printf("\n5. ПЕНТАОКСИД ВАННАДИЯ :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(gl.Cv2o5), static_cast<double>(Cv2o5N));
  text.put("\nПРИМЕЧАНИЕ: концентрация выбросов определена на уровне дыхания человека (1,5 м)"_cp);
  return text.take();
}

}  // namespace km
