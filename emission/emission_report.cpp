/*
 * Builds the emission report as one CP866 string: the inputs, the emissions, then the
 * concentrations beside their limits. Fixed text is appended directly, while lines with numbers go
 * through a printf-style helper. Everything is composed with plain line feeds and converted to DOS
 * line ends once, at the very end. Nothing is written to disk here; the caller receives the
 * finished text.
 */
#include "emission/emission_report.h"

#include <cstdarg>
#include <cstdio>

#include "platform/cp866.h"

namespace km {
namespace {

// Appends one record formatted like fprintf.
__attribute__((format(printf, 2, 3))) void put(std::string& out, const char* format, ...) {
  char buffer[512];
  std::va_list args;
  va_start(args, format);
  // Returns the full length the text needs, without the terminator, even when the buffer was too
  // small.
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // A negative length means a formatting error; the record is left out and the report goes on.
  if (n < 0) return;
  // Strictly less, because the terminator needs a byte as well: 511 characters fit, 512 take the
  // path below.
  if (static_cast<std::size_t>(n) < sizeof buffer) {
    out.append(buffer, static_cast<std::size_t>(n));
    return;
  }
  // A value too wide for the buffer widens its line; nothing is cut.
  std::string wide(static_cast<std::size_t>(n) + 1, '\0');
  // The first vsnprintf used up the argument list, so it has to be started again before a second
  // pass.
  va_start(args, format);
  std::vsnprintf(wide.data(), wide.size(), format, args);
  va_end(args);
  // Drops the extra byte that was allocated for the terminator, which would otherwise end up in
  // the report.
  wide.resize(static_cast<std::size_t>(n));
  out += wide;
}

// The file is a DOS text file: every line break is CR LF.
std::string with_crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 64);
  for (char c : text) {
    // Expects bare line feeds; a text already holding CR LF would come out with CR CR LF. Working
    // byte by byte is sound because CP866 uses one byte per character.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

std::string emission_report(const EmissionInputs& in, const EmissionResults& res) {
  const GroundLevel& gl = res.ground;
  std::string out;
  // Each line opens with its own line break instead of ending with one, so the report begins with
  // a break and its last line has none.
  out += "\n\t\t      Результат расчета выбросов вредных веществ"_cp.view();
  out += "\n                           энергетическим котлом"_cp.view();
  out += "\n\n                   Исходные данные для расчета:"_cp.view();
  // The label is itself the format string, so a percent sign in a label would have to be doubled.
  // The temporary CP866 string lives until the end of the statement, long enough for its c_str()
  // to be used.
  put(out, "\n1. Количество котлов :                        %d"_cp.c_str(), static_cast<int>(in.nk));
  // With a minimum width of 1 the number starts right after the label and always gets two
  // decimals: 0.5 prints as 0.50.
  put(out, "\n2. Номинальная нагрузка котла, кг/с :         %1.2f"_cp.c_str(), static_cast<double>(in.Dn));
  put(out, "\n3. Фактическая нагрузка котла, кг/с :         %1.2f"_cp.c_str(), static_cast<double>(in.Df));
  put(out, "\n4. Адиабадная температура сжигания, град. С : %1.2f"_cp.c_str(), static_cast<double>(in.Tag));
  put(out, "\n5. Расчетный расход топлива на котел, кг/с :  %1.2f"_cp.c_str(), static_cast<double>(in.Bp));
  put(out, "\n6. Теплота сгорания топлива, кДж/кг :         %1.2f"_cp.c_str(), static_cast<double>(in.Qpn));
  put(out, "\n7. Объем газов, м3/кг :                       %1.2f"_cp.c_str(), static_cast<double>(in.Vg));
  put(out, "\n8. Содержание азота в топливе, проц. :        %1.2f"_cp.c_str(), static_cast<double>(in.Np));
  put(out, "\n9. Содержание серы в топливе, проц. :         %1.2f"_cp.c_str(), static_cast<double>(in.Sp));
  put(out, "\n10.Содержание золы в топливе, проц. :         %1.2f"_cp.c_str(), static_cast<double>(in.Ap));
  put(out, "\n11.Избыток воздуха в горелках :               %1.2f"_cp.c_str(), static_cast<double>(in.ag));
  put(out, "\n12.Избыток воздуха в топке :                  %1.2f"_cp.c_str(), static_cast<double>(in.a));
  put(out, "\n13.Доля первичного воздуха :                  %1.2f"_cp.c_str(), static_cast<double>(in.a1));
  put(out, "\n14.Доля третичного воздуха, проц. :           %1.2f"_cp.c_str(), static_cast<double>(in.Vtr));
  put(out, "\n15.Величина присосов в топке :                %1.2f"_cp.c_str(), static_cast<double>(in.dat));
  put(out, "\n16.Степень рециркуляции газов :               %1.2f"_cp.c_str(), static_cast<double>(in.r));
  put(out, "\n17.Отношение скоростей воздуха в горелке :    %1.2f"_cp.c_str(), static_cast<double>(in.dW));
  put(out, "\n18.Потеря с хим. недожогом :                  %1.2f"_cp.c_str(), static_cast<double>(in.q3));
  put(out, "\n19.Потеря с мех. недожогом :                  %1.2f"_cp.c_str(), static_cast<double>(in.q4));
  out += "\n\n                         Результаты расчета:"_cp.view();
  out += "\n   Количество выбросов :        [г/c]                     [м3/мг]"_cp.view();
  // Width 5 pads short values on the left, so 0.5 takes five columns. A longer value is printed
  // whole and pushes the second column to the right.
  put(out, "\n1. ОКСИДЫ АЗОТА        :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(res.Mno2), static_cast<double>(gl.Cno2V));
  put(out, "\n2. ОКСИДЫ СЕРЫ         :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(res.Mso2), static_cast<double>(gl.Cso2V));
  put(out, "\n3. ЗОЛОВЫЕ ЧАСТИЦЫ     :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(res.M3), static_cast<double>(gl.C3V));
  put(out, "\n4. ОКСИД УГЛЕРОДА      :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(res.Mco), static_cast<double>(gl.CcoV));
  // The closing line break, together with the one opening the next heading, leaves a blank line
  // between the tables.
  put(out, "\n5. ПЕНТАОКСИД ВАННАДИЯ :        %5.2f                     %5.2f\n"_cp.c_str(), static_cast<double>(res.Mv2o5), static_cast<double>(gl.Cv2o5V));
  out += "\n   Концентрация выбросов :      [мг/м3]                 ПДК, [м3/мг]"_cp.view();
  // The limit has three decimals here, unlike the rows below: with two, a limit of 0.085 would
  // show as 0.09.
  put(out, "\n1. ОКСИДЫ АЗОТА        :        %5.2f                     %5.3f"_cp.c_str(), static_cast<double>(gl.Cno2), static_cast<double>(Cno2N));
  put(out, "\n2. ОКСИДЫ СЕРЫ         :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(gl.Cso2), static_cast<double>(Cso2N));
  put(out, "\n3. ЗОЛОВЫЕ ЧАСТИЦЫ     :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(gl.C3), static_cast<double>(C3N));
  put(out, "\n4. ОКСИД УГЛЕРОДА      :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(gl.Cco), static_cast<double>(CcoN));
  put(out, "\n5. ПЕНТАОКСИД ВАННАДИЯ :        %5.2f                     %5.2f"_cp.c_str(), static_cast<double>(gl.Cv2o5), static_cast<double>(Cv2o5N));
  out += "\nПРИМЕЧАНИЕ: концентрация выбросов определена на уровне дыхания человека (1,5 м)"_cp.view();
  return with_crlf(out);
}

}  // namespace km
