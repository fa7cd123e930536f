/*
 * Turns one finished dispersion calculation into a document by appending blocks in reading order:
 * inputs, scalar results, the check against the limits, then the profiles as two figures and a
 * table. The model is not run again; the arithmetic here only splits the maxima between the two
 * emissions, forms shares of the limits and rescales the profiles. The inputs and results passed
 * in must therefore belong to the same calculation.
 */
#include "core/dispersion/dispersion_fields.h"
#include "core/documents/calculation_documents.h"
#include "core/documents/document_figures.h"
#include "core/documents/document_parts.h"
#include "core/results/result_rows.h"

namespace km {
namespace {

// These also index limits.values, so their order must match it; a mismatch would compile and
// compare each oxide with the other's limit.
constexpr std::size_t kNitrogen = 0, kSulphur = 1;  // in kSubstances

// The profiles are stored tenfold, while the maxima and the limits are in plain mg/m3. Length and
// order are kept, so index i still matches the distance arrays.
std::vector<double> mg(const std::vector<float>& tenfold) {
  std::vector<double> out;
  out.reserve(tenfold.size());
  for (float v : tenfold) out.push_back(profile_mg(v));
  return out;
}

}  // namespace

Document dispersion_document(const DocumentInfo& info, const DispersionInputs& in, const DispersionResults& res,
                             const SubstanceLimits& limits, bool rates_from_emission) {
  Document d = document_frame("Расчет рассеивания суммарных выбросов (оксиды азота + оксиды серы)", info);
  d.facts.push_back({"Модель",
                     "рассеивание выбросов одиночного источника (дымовой трубы): максимальная приземная "
                     "концентрация, ее расстояние, опасная скорость ветра, профили вдоль и поперек ветра"});
  d.facts.push_back(
      {"ПДК", limits.from_case ? "заданы в файле случая (таблица [limits])" : "принятые в программе (по умолчанию)"});

  d.blocks.push_back(Heading{"Исходные данные"});
  d.blocks.push_back(inputs_table(kDispersionFields, in));
  d.blocks.push_back(Paragraph{
      rates_from_emission ? "Выбросы Mno2 и Mso2 приняты по расчету выбросов." : "Выбросы Mno2 и Mso2 заданы.", true});

  d.blocks.push_back(Heading{"Результаты расчета"});
  Table results;
  results.header = {"Обозначение", "Величина", "Значение", "Единица"};
  results.numeric = {false, false, true, false};
  for (const auto& row : kDispersionResultRows)
    results.rows.push_back({std::string(row.key), std::string(row.meaning), document_number(res.*row.member),
                            std::string(unit_ru(row.unit))});
  d.blocks.push_back(std::move(results));

  // The summed concentration split by the two emissions, each against its
  // limit; together they are one group of summed effect.
  d.blocks.push_back(Heading{"Максимальные приземные концентрации и ПДК"});
  Table ground;
  ground.header = {"Скорость ветра", "Вещество", "Концентрация, мг/м³", "ПДК, мг/м³", "Доля ПДК", "Оценка"};
  ground.numeric = {false, false, true, true, true, false};
  // Each part is the emission's fraction of the sum: 30 and 70 g/s give 0.3 and 0.7. A zero sum
  // gives 0 for both instead of dividing by zero.
  const double no2_part = res.sm > 0 ? static_cast<double>(in.Mno2) / res.sm : 0;
  const double so2_part = res.sm > 0 ? static_cast<double>(in.Mso2) / res.sm : 0;
  for (const auto& [wind, c] :
       {std::pair{"опасная", static_cast<double>(res.cm)}, std::pair{"заданная", static_cast<double>(res.cmu)}}) {
    // Example: c = 0.5 with parts 0.3 and 0.7 gives 0.15 and 0.35. Against limits of 0.2 and 0.5
    // the shares are 0.75 and 0.7, so neither oxide exceeds alone, but the sum of 1.45 does.
    const double cn = c * no2_part, cs = c * so2_part;
    const double sn = cn / limits.values[kNitrogen], ss = cs / limits.values[kSulphur];
    // The comparisons use the unrounded share and are strict, so a share of exactly 1 is still
    // within the limit.
    const auto mark = [](bool over) { return over ? std::string(kExceedance) : std::string("в пределах ПДК"); };
    ground.rows.push_back({wind, "оксиды азота", document_number(cn), document_number(limits.values[kNitrogen]),
                           share_text(sn), mark(sn > 1)});
    // Pushed directly after its row, because marks are matched to rows by position.
    ground.marked.push_back(sn > 1);
    ground.rows.push_back({wind, "оксиды серы", document_number(cs), document_number(limits.values[kSulphur]),
                           share_text(ss), mark(ss > 1)});
    ground.marked.push_back(ss > 1);
    // The sum has no limit of its own, hence the dash; it is judged by the added shares.
    ground.rows.push_back({wind, "сумма", document_number(c), "—", share_text(sn + ss), mark(sn + ss > 1)});
    ground.marked.push_back(sn + ss > 1);
  }
  d.blocks.push_back(std::move(ground));
  d.blocks.push_back(
      Paragraph{"Оксиды азота и серы — группа суммации: их концентрации — доли суммарной по их выбросам "
                "(Mno2 и Mso2); сумма долей ПДК не должна превышать 1.",
                true});

  d.blocks.push_back(Heading{"Приземные концентрации вдоль и поперек направления ветра"});
  // Converted once, so the figures and the table below show the same values.
  const std::vector<double> cx = mg(res.cx), cxu = mg(res.cxu), cy = mg(res.cy), cyu = mg(res.cyu);
  d.blocks.push_back(Figure(profile_figure("Вдоль оси направления ветра", res.x, cx, cxu, "X")));
  d.blocks.push_back(Figure(profile_figure("Поперек направления ветра", res.y, cy, cyu, "Y")));
  Table profiles;
  profiles.header = {"X, м", "Cx, мг/м³", "Cxu, мг/м³", "Y, м", "Cy, мг/м³", "Cyu, мг/м³"};
  profiles.numeric = {true, true, true, true, true, true};
  // Row i pairs two unrelated points, the i-th along the wind and the i-th across it. The model
  // gives all six arrays the same length, so the size of x bounds them all.
  for (std::size_t i = 0; i < res.x.size(); ++i)
    profiles.rows.push_back({document_number(res.x[i]), document_number(cx[i]), document_number(cxu[i]),
                             document_number(res.y[i]), document_number(cy[i]), document_number(cyu[i])});
  d.blocks.push_back(std::move(profiles));
  d.blocks.push_back(
      Paragraph{"Cx, Cy — концентрации при опасной скорости ветра (без учета заданного ветра); "
                "Cxu, Cyu — при заданной скорости ветра.",
                true});
  d.blocks.push_back(Paragraph{"Концентрации определены на уровне дыхания человека (1,5 м).", true});
  return d;
}

}  // namespace km
