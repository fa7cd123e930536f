/*
 * Builds the text of the emission report from the calculation's inputs and finished results. After
 * the headings and the input fields come two tables, each with one row per entry of kSubstances:
 * first the emission and the flue-gas concentration, then the ground-level concentration and the
 * limit. The table's member pointers choose which result fields a row prints, so nothing is
 * calculated here and both tables keep the same order and numbering.
 */
#include "core/emission/emission_report.h"

#include <string>

#include "core/emission/emission_fields.h"
#include "core/fields/report_inputs.h"
#include "core/results/substances.h"
#include "core/text/cp866.h"
#include "core/text/report_text.h"

namespace km {
namespace {

// "\nN. NAME" with the name padded to the column of the colon.
std::string row_start(std::size_t k, const Substance& s) {
  std::string start = "\n";
  start.append(std::to_string(k + 1)).append(". ").append(s.report_name);
  // The new size is the number prefix plus 20 whatever the name's length: a shorter name is padded
  // with spaces, a longer one is cut to 20 bytes.
  start.resize(start.size() + 20 - s.report_name.size(), ' ');
  return start;
}

}  // namespace

std::string emission_report(const EmissionInputs& in, const EmissionResults& res) {
  const GroundLevel& gl = res.ground;
  ReportText text(2400);
  text.put("\n\t\t      Результат расчета выбросов вредных веществ"_cpv);
  text.put("\n                           энергетическим котлом"_cpv);
  text.put("\n\n                   Исходные данные для расчета:"_cpv);
  put_report_inputs(text, kEmissionFields, in);
  text.put("\n\n                         Результаты расчета:"_cpv);
  text.put("\n   Количество выбросов :        [г/c]                     [м3/мг]"_cpv);
  for (std::size_t k = 0; k < kSubstanceCount; ++k) {
    const Substance& s = kSubstances[k];
    text.print(row_start(k, s) + ":        %5.2f                     %5.2f",
               {double(res.*s.emission), double(gl.*s.flue_gas_shown)});
  }
  text.put("\n");
  text.put("\n   Концентрация выбросов :      [мг/м3]                 ПДК, [м3/мг]"_cpv);
  for (std::size_t k = 0; k < kSubstanceCount; ++k) {
    const Substance& s = kSubstances[k];
    // The limit's precision comes from the table: 3 decimals turn the last conversion into %5.3f.
    text.print(
        row_start(k, s) + ":        %5.2f                     %5." + std::to_string(s.report_limit_decimals) + "f",
        {double(gl.*s.ground), double(s.limit)});
  }
  text.put("\nПРИМЕЧАНИЕ: концентрация выбросов определена на уровне дыхания человека (1,5 м)"_cpv);
  return text.take();
}

}  // namespace km
