/*
 * Assembles the report of a boiler emission calculation as blocks in reading order: inputs,
 * emissions, method coefficients, ground-level concentrations against their limits, and the
 * toxicity diagram with a note. Many rows come from shared tables whose entries point to members
 * of the results, so the loops here follow those tables. The results must already be computed:
 * apart from a change of units and the ratio to the limit, the code only formats them.
 */
#include "core/documents/calculation_documents.h"
#include "core/documents/document_figures.h"
#include "core/documents/document_parts.h"
#include "core/emission/emission_fields.h"
#include "core/results/result_rows.h"

namespace km {
namespace {

std::string capitalised(std::string_view name) {
  // The names start with a Cyrillic letter (two bytes in UTF-8): а-п D0 B0-BF, р-я D1 80-8F.
  std::string s(name);
  // Here only the second byte changes: а is D0 B0 and А is D0 90. Capitals and ASCII letters fail
  // both tests and stay as they are.
  if (s.size() >= 2 && static_cast<unsigned char>(s[0]) == 0xD0 && static_cast<unsigned char>(s[1]) >= 0xB0)
    s[1] = static_cast<char>(static_cast<unsigned char>(s[1]) - 0x20);
  else if (s.size() >= 2 && static_cast<unsigned char>(s[0]) == 0xD1 && static_cast<unsigned char>(s[1]) < 0x90) {
    // Both bytes change, since these capitals lie under D0: р is D1 80 and Р is D0 A0.
    s[0] = static_cast<char>(0xD0);
    s[1] = static_cast<char>(static_cast<unsigned char>(s[1]) + 0x20);
  }
  return s;
}

std::string limits_source(const SubstanceLimits& limits) {
  return limits.from_case ? "заданы в файле случая (таблица [limits])" : "принятые в программе (по умолчанию)";
}

}  // namespace

Document emission_document(const DocumentInfo& info, const EmissionInputs& in, const EmissionResults& res,
                           const SubstanceLimits& limits) {
  Document d = document_frame("Расчет выбросов вредных веществ энергетическим котлом", info);
  // The same test as in calculate_emission: 1 is VTI, anything else Richter. It also selects the
  // coefficients below, because only the method used has filled its structure.
  const bool vti = res.metod == 1;
  d.facts.push_back({"Методика расчета", vti ? "ВТИ" : "Рихтера Л.А."});
  d.facts.push_back({"ПДК", limits_source(limits)});

  d.blocks.push_back(Heading{"Исходные данные"});
  d.blocks.push_back(inputs_table(kEmissionFields, in));

  d.blocks.push_back(Heading{"Выбросы вредных веществ"});
  Table emissions;
  emissions.header = {"Вещество", "Выброс, г/с", "Концентрация в дымовых газах, мг/м³"};
  emissions.numeric = {false, true, true};
  // Flue-gas values are held in g/m³, so 0.25 becomes 250 in the mg/m³ column.
  for (const Substance& s : kSubstances)
    emissions.rows.push_back({capitalised(s.name), document_number(res.*s.emission),
                              document_number(static_cast<double>(res.*s.flue_gas) * 1000)});
  d.blocks.push_back(std::move(emissions));

  Table others;
  others.header = {"Обозначение", "Величина", "Значение", "Единица"};
  others.numeric = {false, false, true, false};
  for (const auto& row : kEmissionShareRows)
    others.rows.push_back({std::string(row.key), std::string(row.meaning), document_number(res.*row.member),
                           std::string(unit_ru(row.unit))});
  d.blocks.push_back(std::move(others));

  Table coefficients;
  coefficients.header = {"Коэффициент", "Значение"};
  coefficients.numeric = {false, true};
  if (vti)
    for (const auto& row : kVtiCoefficientRows)
      coefficients.rows.push_back({std::string(row.key), document_number(res.vti.*row.member)});
  else
    for (const auto& row : kRichterCoefficientRows)
      coefficients.rows.push_back({std::string(row.key), document_number(res.richter.*row.member)});
  d.blocks.push_back(Heading{vti ? "Коэффициенты методики ВТИ" : "Коэффициенты методики Рихтера Л.А."});
  d.blocks.push_back(std::move(coefficients));

  d.blocks.push_back(Heading{"Приземные концентрации и ПДК"});
  Table ground;
  ground.header = {"Вещество", "Концентрация, мг/м³", "ПДК, мг/м³", "Доля ПДК", "Оценка"};
  ground.numeric = {false, true, true, true, false};
  const GroundLevel& gl = res.ground;
  // One index serves both kSubstances and limits.values, so the two must keep the same order.
  for (std::size_t k = 0; k < kSubstanceCount; ++k) {
    const Substance& s = kSubstances[k];
    const double c = gl.*s.ground, limit = limits.values[k];
    const double share = c / limit;
    // Compares the unrounded values: c = 0.5004 with a limit of 0.5 is marked although its share
    // prints as 1.00. A value equal to the limit is within it.
    const bool over = c > limit;
    std::string name = capitalised(s.name);
    if (!s.ground_on_screen) name += " (принятое значение)";
    ground.rows.push_back({name, document_number(c), document_number(limit), share_text(share),
                           over ? std::string(kExceedance) : "в пределах ПДК"});
    // One mark per row keeps this vector aligned with rows; put_table highlights the row from it.
    ground.marked.push_back(over);
  }
  d.blocks.push_back(std::move(ground));
  d.blocks.push_back(Paragraph{"Разбавление у земли g = " + document_number(gl.g) +
                                   "; концентрации определены на уровне дыхания человека (1,5 м).",
                               true});

  // The sectors come from gl.Ci, so limits given with the case change the table above but not the
  // diagram.
  d.blocks.push_back(Figure(toxicity_figure(gl)));
  d.blocks.push_back(Paragraph{std::string("Примечание: расчет выполнен по методике ") +
                                   (vti ? "ВТИ. " : "Рихтера Л.А. ") +
                                   "Представленная диаграмма характеризует относительную токсичность рассчитанных "
                                   "выбросов, выраженную как сумма отношений Ci/ПДКi = 100 % (по ПДК, принятым в "
                                   "программе); на диаграмме показаны доли более 1 %.",
                               true});
  return d;
}

}  // namespace km
