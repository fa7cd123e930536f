/*
 * Assembles the record of one dispersion calculation as an ordered list of blocks for the HTML and
 * PDF writers to render. dispersion_document lays out the inputs, the 1990 model's results, the
 * split of the maxima between the two pollutants and the profiles; mrr_section then appends a
 * second calculation of the same stack by the site model. The order of push_back calls is the
 * reading order. Each table is filled completely and then moved into the document, after which the
 * local variable must not be used again. Figures and tables draw on the same vectors, so they show
 * the same values.
 */
#include "core/dispersion/dispersion_fields.h"
#include "core/documents/calculation_documents.h"
#include "core/documents/document_figures.h"
#include "core/documents/document_parts.h"
#include "core/documents/stack_by_site_model.h"
#include "core/results/result_rows.h"
#include "core/site/method_names.h"

namespace km {
namespace {

// Both index limits.values, and kSulphur also picks a colour from kSubstances. The nitrogen entry
// is the limit for the oxides taken as a total; mrr_section judges NO2 and NO separately, by each
// substance's own pdk.
constexpr std::size_t kNitrogen = kNitrogenOxidesTotal, kSulphur = kSulphurOxides;

// Brings a stored profile back to mg/m³: the model keeps its concentrations ten times larger, so
// 3.5 in the profile stands for 0.35. Length and order are kept, which lets the caller index the
// result with the same i as the distances.
std::vector<double> mg(const std::vector<float>& tenfold) {
  std::vector<double> out;
  out.reserve(tenfold.size());
  for (float v : tenfold) out.push_back(profile_mg(v));
  return out;
}

// The comparison is made by the caller, who must put the same condition into the table's marked
// list, or the word and the highlighting of a row would disagree.
std::string mark(bool over) { return over ? std::string(kExceedance) : std::string("в пределах ПДК"); }

std::string yes_no(bool yes) { return yes ? "да" : "нет"; }

// The method of the site model, which the document's last section follows.
std::string mrr2017() { return site::method_name(site::Method::Mrr2017); }

// The same stack by МРР-2017 with the site model.
void mrr_section(Document& d, const DispersionInputs& in, const DispersionResults& res, const SubstanceLimits& limits,
                 const EmissionOptions& options) {
  // The distances of the 1990 profile are handed in, but the chart and the table further down read
  // m.x, the list that belongs with each substance's along.
  const StackBySiteModel m = stack_by_site_model(in, res.x, limits, options);
  d.blocks.push_back(Heading{"Расчет той же трубы по " + mrr2017() + " (модель площадки)"});
  d.blocks.push_back(
      Paragraph{"Исходные данные — значения формы: H = h, D = d, w0, ΔT = dt, A = a, F = bf, η = 1; объем газов V1 = "
                "π·D²·w0/4 по самой трубе (а не по расходу топлива). Выбросы: NO2 = " +
                document_number(options.nox_to_no2) + "·Mno2, NO = " + document_number(options.nox_to_no) +
                "·Mno2, SO2 = Mso2. Каждое вещество — отдельно, при опасной скорости ветра uм."});
  Table stack;
  stack.header = {"Обозначение", "Величина", "Значение", "Единица"};
  stack.numeric = {false, false, true, false};
  const site::StackParameters& p = m.stack;
  // Writes into stack by reference, so all calls have to come before stack is moved into the
  // document.
  const auto row = [&](std::string key, std::string meaning, double v, std::string unit) {
    stack.rows.push_back({std::move(key), std::move(meaning), document_number(v), std::move(unit)});
  };
  row("H", "высота трубы", p.H, "м");
  row("D", "диаметр устья", p.D, "м");
  row("w0", "скорость выхода газов", m.source.w0, "м/с");
  row("ΔT", "разность температур газов и воздуха", p.dT, "°C");
  row("A", "коэффициент стратификации", m.A, "");
  row("F", "коэффициент оседания", m.F, "");
  row("η", "коэффициент рельефа", m.eta, "");
  row("V1", "расход газов в устье π·D²·w0/4", p.V1, "м³/с");
  // Pushed directly because the value is a word, while row formats a number.
  stack.rows.push_back({"", "нагретый источник (f < 100, ΔT ≥ 0,5 °C)", yes_no(p.hot), ""});
  // A cold source's table has no rows for f, vм and m; v'м, fe, n and d are listed in both cases.
  if (p.hot) {
    row("f", "параметр f", p.f, "");
    row("vм", "параметр vм", p.vm, "м/с");
  }
  row("v'м", "параметр v'м", p.vm_cold, "м/с");
  row("fe", "параметр fe", p.fe, "");
  if (p.hot) row("m", "коэффициент m", p.m, "");
  row("n", "коэффициент n", p.n, "");
  row("d", "коэффициент d", p.d, "");
  row("uм", "опасная скорость ветра", p.um, "м/с");
  d.blocks.push_back(std::move(stack));

  // The substances' short names: code and formula.
  const std::string formulas[] = {std::string(kNitrogenOxides[kNitrogenDioxide].key),
                                  std::string(kNitrogenOxides[kNitrogenMonoxide].key), "SO2"};
  Table maxima;
  maxima.header = {"Вещество", "M, г/с", "cм, мг/м³", "xм, м", "uм, м/с", "ПДК, мг/м³", "Доля ПДК", "Оценка"};
  maxima.numeric = {false, true, true, true, true, true, true, false};
  Table given;
  given.header = {"Вещество", "cмu, мг/м³", "xмu, м"};
  given.numeric = {false, true, true};
  for (std::size_t k = 0; k < m.substances.size(); ++k) {
    const StackSubstance& s = m.substances[k];
    // formulas is matched to m.substances by position alone: NO2, NO, SO2. It holds three entries,
    // so a fourth substance or another order in the model needs a change here and in colours
    // below.
    const std::string name = s.code + " " + formulas[k];
    // With cm = 0.3 and pdk = 0.2 the share is 1.50 and the row is an exceedance; a concentration
    // equal to the limit is still within it. The verdict compares unrounded values, so a share
    // printed as 1.00 can carry either word.
    const double share = s.cm / s.pdk;
    maxima.rows.push_back({name, document_number(s.M), document_number(s.cm), document_number(s.xm),
                           document_number(s.um), document_number(s.pdk), share_text(share), mark(s.cm > s.pdk)});
    // One entry per row, pushed in the same order, since marked is matched to rows by index.
    maxima.marked.push_back(s.cm > s.pdk);
    given.rows.push_back({name + " (" + s.name + ")", document_number(s.cmu), document_number(s.xmu)});
  }
  d.blocks.push_back(std::move(maxima));
  d.blocks.push_back(Paragraph{"ПДК " + limits_source(limits) + ". При заданной скорости ветра u = " +
                                   document_number(m.u) + " м/с (cмu = r·cм, xмu = p·xм):",
                               true});
  d.blocks.push_back(std::move(given));

  std::vector<Curve> curves;
  const int colours[] = {kNitrogenOxides[kNitrogenDioxide].colour, kNitrogenOxides[kNitrogenMonoxide].colour,
                         kSubstances[kSulphur].colour};
  // The curve with k == 1 is NO, the one drawn dashed.
  for (std::size_t k = 0; k < m.substances.size(); ++k)
    curves.push_back(
        {m.substances[k].code + " " + formulas[k], m.substances[k].along, substance_colour(colours[k]), k == 1});
  d.blocks.push_back(
      Figure(line_chart("По " + mrr2017() + ": вдоль оси факела при опасной скорости ветра", m.x, curves, "X")));
  Table along;
  along.header = {"X, м"};
  for (const StackSubstance& s : m.substances) along.header.push_back(s.code + ", мг/м³");
  // X and three substances. The header grows with m.substances but this list does not, so the two
  // have to be changed together.
  along.numeric = {true, true, true, true};
  for (std::size_t i = 0; i < m.x.size(); ++i) {
    std::vector<std::string> r{document_number(m.x[i])};
    // Read without a bounds check: each substance needs one concentration for each distance in
    // m.x.
    for (const StackSubstance& s : m.substances) r.push_back(document_number(s.along[i]));
    along.rows.push_back(std::move(r));
  }
  d.blocks.push_back(std::move(along));
}

}  // namespace

Document dispersion_document(const DocumentInfo& info, const DispersionInputs& in, const DispersionResults& res,
                             const SubstanceLimits& limits, bool rates_from_emission, const EmissionOptions& options) {
  Document d = document_frame("Расчет рассеивания суммарных выбросов (оксиды азота + оксиды серы)", info);
  d.facts.push_back({"Модель",
                     "рассеивание выбросов одиночного источника (дымовой трубы): максимальная приземная "
                     "концентрация, ее расстояние, опасная скорость ветра, профили вдоль и поперек ветра"});
  d.facts.push_back({"ПДК", limits_source(limits)});

  d.blocks.push_back(Heading{"Исходные данные"});
  d.blocks.push_back(inputs_table(kDispersionFields, in));
  // The flag changes just this sentence; the rates are taken from the inputs either way.
  d.blocks.push_back(Paragraph{
      rates_from_emission ? "Выбросы Mno2 и Mso2 приняты по расчету выбросов." : "Выбросы Mno2 и Mso2 заданы.", true});

  d.blocks.push_back(Heading{"Результаты расчета по модели программы 1990 г. (объем газов — по расходу топлива " +
                             input_number(kFuelB) + " кг/с и vг0 = " + input_number(kVg0) +
                             " м³/кг при любом топливе случая)"});
  Table results;
  results.header = {"Обозначение", "Величина", "Значение", "Единица"};
  results.numeric = {false, false, true, false};
  // Each row carries a pointer to a member of DispersionResults, which res.*row.member reads. A
  // result joins this table by being added to kDispersionResultRows.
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
  // The model gives one summed concentration, so it is divided in proportion to the emissions:
  // Mno2 = 3 with sm = 4 gives 0.75. When sm is zero both parts become 0 instead of a division by
  // zero; the two oxide rows then show 0 while the sum row still shows c.
  const double no2_part = res.sm > 0 ? static_cast<double>(in.Mno2) / res.sm : 0;
  const double so2_part = res.sm > 0 ? static_cast<double>(in.Mso2) / res.sm : 0;
  for (const auto& [wind, c] :
       {std::pair{"опасная", static_cast<double>(res.cm)}, std::pair{"заданная", static_cast<double>(res.cmu)}}) {
    // Take c = 0.4, parts of 0.75 and 0.25, and limits of 0.2 and 0.5: cn = 0.3 and cs = 0.1, so
    // sn = 1.5 and ss = 0.2. The nitrogen row is an exceedance, the sulphur row is not. Both
    // limits are divisors and must not be zero.
    const double cn = c * no2_part, cs = c * so2_part;
    const double sn = cn / limits.values[kNitrogen], ss = cs / limits.values[kSulphur];
    ground.rows.push_back({wind, "оксиды азота", document_number(cn), document_number(limits.values[kNitrogen]),
                           share_text(sn), mark(sn > 1)});
    ground.marked.push_back(sn > 1);
    ground.rows.push_back({wind, "оксиды серы", document_number(cs), document_number(limits.values[kSulphur]),
                           share_text(ss), mark(ss > 1)});
    ground.marked.push_back(ss > 1);
    // The sum has no limit of its own, hence the dash; it is judged by adding the shares, not the
    // concentrations. Shares of 0.6 and 0.7 are each within their limits, yet their sum of 1.3 is
    // an exceedance.
    ground.rows.push_back({wind, "сумма", document_number(c), "—", share_text(sn + ss), mark(sn + ss > 1)});
    ground.marked.push_back(sn + ss > 1);
  }
  d.blocks.push_back(std::move(ground));
  d.blocks.push_back(
      Paragraph{"Оксиды азота и серы — группа суммации: их концентрации — доли суммарной по их выбросам "
                "(Mno2 и Mso2); сумма долей ПДК не должна превышать 1.",
                true});

  d.blocks.push_back(Heading{"Приземные концентрации вдоль и поперек направления ветра"});
  // dispersion_profiles gives all six arrays n1 + 1 points, and the table loop below relies on it
  // by indexing each of them up to res.x.size().
  const std::vector<double> cx = mg(res.cx), cxu = mg(res.cxu), cy = mg(res.cy), cyu = mg(res.cyu);
  d.blocks.push_back(Figure(profile_figure("Вдоль оси направления ветра", res.x, cx, cxu, "X")));
  d.blocks.push_back(Figure(profile_figure("Поперек направления ветра", res.y, cy, cyu, "Y")));
  Table profiles;
  profiles.header = {"X, м", "Cx, мг/м³", "Cxu, мг/м³", "Y, м", "Cy, мг/м³", "Cyu, мг/м³"};
  profiles.numeric = {true, true, true, true, true, true};
  // X and Y in one row are not the coordinates of one point: Cx belongs to the distance X along
  // the wind axis, Cy to the offset Y across the wind at the distance xm.
  for (std::size_t i = 0; i < res.x.size(); ++i)
    profiles.rows.push_back({document_number(res.x[i]), document_number(cx[i]), document_number(cxu[i]),
                             document_number(res.y[i]), document_number(cy[i]), document_number(cyu[i])});
  d.blocks.push_back(std::move(profiles));
  d.blocks.push_back(
      Paragraph{"Cx, Cy — концентрации при опасной скорости ветра (без учета заданного ветра); "
                "Cxu, Cyu — при заданной скорости ветра.",
                true});
  d.blocks.push_back(Paragraph{"Концентрации определены на уровне дыхания человека (1,5 м).", true});

  // Has to follow the 1990 sections and precede the closing paragraph, whose text calls those
  // sections the ones above.
  mrr_section(d, in, res, limits, options);
  // mrr_section keeps its result to itself, so the stack is computed once more, with no distances
  // because V1 is all that is wanted here.
  d.blocks.push_back(Paragraph{
      "Отличия от отчета программы 1990 г. (rasseiv.out и экран результатов): разделы выше по ее модели "
      "сохраняют ее значения; в них объем газов v = " +
          document_number(res.v) + " м³/с получен по расходу топлива " + input_number(kFuelB) +
          " кг/с, а не по трубе (V1 = " + document_number(stack_by_site_model(in, {}, limits, options).stack.V1) +
          " м³/с), и оксиды азота взяты целиком против ПДК " + document_number(limits.values[kNitrogen]) +
          " мг/м³. Раздел по " + mrr2017() +
          " считает ту же трубу по ее собственному расходу газов, NO2 и NO — "
          "отдельно, каждый против своей ПДК; для проекта принимаются его значения.",
      true});
  return d;
}

}  // namespace km
