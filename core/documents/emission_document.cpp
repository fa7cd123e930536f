/*
 * Builds the printable report on a boiler's emissions as a Document: a list of facts and an
 * ordered list of blocks for a writer to render. emission_document derives the corrected rates
 * once through corrected_emission and feeds that single set of rows to the emissions table, the
 * ground-level table and the toxicity diagram, so the three agree. The share and coefficient
 * tables, and the closing note on differences, read the uncorrected values from res. Blocks appear
 * in the order they are pushed. The helpers before it only make text or table rows and keep no
 * state between calls.
 */
#include "core/documents/calculation_documents.h"
#include "core/documents/document_figures.h"
#include "core/documents/document_parts.h"
#include "core/emission/emission_fields.h"
#include "core/results/result_rows.h"

namespace km {
namespace {

// Raises the first letter by editing its UTF-8 bytes, so no locale is involved. A name that starts
// with anything else, such as a Latin letter, a capital or ё (D1 91), comes back unchanged, as
// does one shorter than two bytes.
std::string capitalised(std::string_view name) {
  // The names start with a Cyrillic letter (two bytes in UTF-8): а-п D0 B0-BF, р-я D1 80-8F.
  std::string s(name);
  // Capitals А-П are D0 90-9F, exactly 0x20 below their small letters: о is D0 BE and becomes D0
  // 9E. The casts matter because a plain char may be signed, and 0xD0 would then compare as a
  // negative number.
  if (s.size() >= 2 && static_cast<unsigned char>(s[0]) == 0xD0 && static_cast<unsigned char>(s[1]) >= 0xB0)
    s[1] = static_cast<char>(static_cast<unsigned char>(s[1]) - 0x20);
  else if (s.size() >= 2 && static_cast<unsigned char>(s[0]) == 0xD1 && static_cast<unsigned char>(s[1]) < 0x90) {
    // Capitals Р-Я lie under the other lead byte, at D0 A0-AF, so both bytes change: с, D1 81,
    // becomes D0 A1.
    s[0] = static_cast<char>(0xD0);
    s[1] = static_cast<char>(static_cast<unsigned char>(s[1]) + 0x20);
  }
  return s;
}

// What a substance's row says where vanadium pentoxide is not formed.
constexpr const char* kNotFormed = " — не образуется (не мазут)";

// A row's name: "Оксиды азота (сумма, Mno2)", "Азота диоксид NO2 (0301) = 0.8·Mno2", ...
std::string row_name(const CorrectedSubstance& row, const CorrectedEmission& c, const EmissionOptions& options) {
  // Rows are recognised by their key, not by their printed name. The total and the two oxides
  // return early with their own suffix; the remaining rows keep the bare name, apart from vanadium
  // pentoxide when c says that it was not formed.
  std::string name = capitalised(row.name);
  if (row.key == kSubstances[kNitrogenOxidesTotal].emission_key) return name + " (сумма, Mno2)";
  for (std::size_t o = 0; o < kNitrogenOxides.size(); ++o)
    if (row.key == kNitrogenOxides[o].key)
      return name + " " + std::string(row.key) + " (" + std::string(kNitrogenOxides[o].code) +
             ") = " + document_number(o == kNitrogenDioxide ? options.nox_to_no2 : options.nox_to_no) + "·Mno2";
  if (row.key == kSubstances[kVanadiumPentoxide].emission_key && !c.vanadium_formed) name += kNotFormed;
  return name;
}

std::string mark(bool over) { return over ? std::string(kExceedance) : std::string("в пределах ПДК"); }

// One row of the emissions table: name, g/s, [t/year], mg/m³.
std::vector<std::string> emission_row(std::string name, double rate, double flue_gas,
                                      const std::optional<double>& hours) {
  // The tonnes cell exists only when hours is set, which is the same condition that adds its
  // column to the header in emission_document. The two must change together or the later cells
  // slide under the wrong heading.
  std::vector<std::string> row{std::move(name), document_number(rate)};
  if (hours) row.push_back(document_number(tonnes_per_year(rate, *hours)));
  row.push_back(document_number(flue_gas));
  return row;
}

// The differences from vybros.out that this case has, one line each.
std::string differences_note(const EmissionResults& res, const CorrectedEmission& c, const EmissionOptions& options) {
  // Figures from res are quoted as the old report's values, while c decides which vanadium
  // sentence applies. When vanadium is not formed and res.Mv2o5 is zero as well, neither sentence
  // is added, since there is no difference to explain.
  std::string note =
      "Отличия от отчета программы 1990 г. (vybros.out и экран результатов, которые сохраняют ее значения): "
      "выброс оксида углерода Mco = Cco·Bp·(1 − q4/100)·nk учитывает расход топлива Bp (в отчете Mco = " +
      document_number(res.Mco) +
      " без Bp, а в графе концентрации — выход CO на 1 кг топлива); от него — его "
      "концентрации в дымовых газах (Mco/(Bp·Vg·nk)) и у земли.";
  if (!c.vanadium_formed && res.Mv2o5 > 0)
    note += " Пентаоксид ванадия образуется только при сжигании мазута: здесь выброс 0 (в отчете " +
            document_number(res.Mv2o5) + " г/с по формуле для мазута).";
  else if (c.vanadium_formed)
    note += " Пентаоксид ванадия у земли — по его выбросу (в отчете для долей — условные 1e-7 мг/м³).";
  // The factors come from options, so this sentence stays in step with the formulas that row_name
  // prints beside NO2 and NO.
  note += " Оксиды азота оценены раздельно: NO2 = " + document_number(options.nox_to_no2) +
          "·Mno2 и NO = " + document_number(options.nox_to_no) +
          "·Mno2, каждый против своей ПДК (в отчете весь выброс Mno2 сравнивается с ПДК " +
          document_number(kSubstances[kNitrogenOxidesTotal].limit) +
          " мг/м³). Диаграмма токсичности построена по тем же веществам и ПДК, что и таблицы (в отчете — по ПДК "
          "программы). Остальные значения совпадают с отчетом.";
  return note;
}

}  // namespace

// Assembles the report from top to bottom: inputs, emissions, shares, coefficients, ground-level
// concentrations, diagram and notes. Each table is filled completely before it is moved into
// d.blocks and must not be touched afterwards.
Document emission_document(const DocumentInfo& info, const EmissionInputs& in, const EmissionResults& res,
                           const SubstanceLimits& limits, const EmissionOptions& options) {
  Document d = document_frame("Расчет выбросов вредных веществ энергетическим котлом", info);
  // The value 1 selects ВТИ and any other value takes the second branch. This one flag picks the
  // method's name, the coefficient table, its heading and the wording of the note, so they cannot
  // disagree.
  const bool vti = res.metod == 1;
  const CorrectedEmission c = corrected_emission(in, res, options);
  d.facts.push_back({"Методика расчета", vti ? "ВТИ" : "Рихтера Л.А."});
  d.facts.push_back({"ПДК", limits_source(limits)});

  d.blocks.push_back(Heading{"Исходные данные"});
  Table inputs = inputs_table(kEmissionFields, in);
  // The options are appended to the same table as the boiler's inputs, because they too affect the
  // printed numbers. Moving from the rows is fine here, as the list returned by option_rows is
  // used nowhere else.
  for (std::vector<std::string>& row : option_rows(options)) inputs.rows.push_back(std::move(row));
  d.blocks.push_back(std::move(inputs));

  d.blocks.push_back(Heading{"Выбросы вредных веществ"});
  Table emissions;
  emissions.header = {"Вещество", "Выброс, г/с"};
  if (options.hours) emissions.header.push_back("Выброс, т/год");
  emissions.header.push_back("Концентрация в дымовых газах, мг/м³");
  // Four flags are given even when the tonnes column is absent and the header has three. The
  // columns after the name are all numeric, so the first three flags fit either way, and the HTML
  // writer looks up flags only for cells that exist.
  emissions.numeric = {false, true, true, true};
  const std::vector<CorrectedSubstance> rows = corrected_substances(c, limits);
  for (const CorrectedSubstance& row : rows)
    emissions.rows.push_back(emission_row(row_name(row, c, options), row.rate, row.flue_gas, options.hours));
  d.blocks.push_back(std::move(emissions));
  // Printing the formula with the actual hours lets a reader check the column: 2 g/s over 5000 h
  // gives 2 × 3600 × 5000 / 10⁶ = 36 t.
  d.blocks.push_back(
      Paragraph{options.hours ? "т/год = г/с × 3600 × " + document_number(*options.hours) + " ч / 10⁶."
                              : std::string("Выбросы в т/год не рассчитаны: время работы в году (hours) не задано."),
                true});

  Table others;
  others.header = {"Обозначение", "Величина", "Значение", "Единица"};
  others.numeric = {false, false, true, false};
  // Each entry pairs its printed key and meaning with a pointer to a member of the results, so a
  // new line in this table is a new entry in kEmissionShareRows and needs no code here.
  for (const auto& row : kEmissionShareRows)
    others.rows.push_back({std::string(row.key), std::string(row.meaning), document_number(res.*row.member),
                           std::string(unit_ru(row.unit))});
  d.blocks.push_back(std::move(others));

  Table coefficients;
  coefficients.header = {"Коэффициент", "Значение"};
  coefficients.numeric = {false, true};
  // The methods keep their coefficients in different structures, res.vti and res.richter, and only
  // the one belonging to the chosen method is read.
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
  std::vector<ToxicityShare> shares;
  for (const CorrectedSubstance& row : rows) {
    // A substance without a limit has no share of it, so it stays in the emissions table but is
    // left out of both this table and the diagram. The check also guards the dereferences of
    // row.limit below.
    if (!row.limit) continue;
    // The comparison is strict: a concentration exactly equal to its limit counts as within it.
    const bool over = row.ground > *row.limit;
    ground.rows.push_back({row_name(row, c, options), document_number(row.ground), document_number(*row.limit),
                           share_text(row.ground / *row.limit), mark(over)});
    // marked runs parallel to rows, so one flag must be pushed for each row added. The HTML writer
    // uses it to highlight the whole row.
    ground.marked.push_back(over);
    // The legend: the name with an oxide's formula.
    std::string legend = capitalised(row.name);
    for (const NitrogenOxide& o : kNitrogenOxides)
      if (row.key == o.key) legend += " " + std::string(o.key);
    // The percentage arrives already worked out in the corrected row; nothing is normalised again
    // here.
    shares.push_back({legend, row.toxicity_percent, substance_colour(row.colour)});
  }
  d.blocks.push_back(std::move(ground));
  d.blocks.push_back(Paragraph{"Разбавление у земли g = " + document_number(res.ground.g) +
                                   "; концентрации определены на уровне дыхания человека (1,5 м). Оксиды азота "
                                   "оценены по NO2 и NO.",
                               true});

  d.blocks.push_back(Figure(toxicity_figure(shares, limits_by(limits))));
  d.blocks.push_back(Paragraph{std::string("Примечание: расчет выполнен по методике ") +
                                   (vti ? "ВТИ. " : "Рихтера Л.А. ") +
                                   "Представленная диаграмма характеризует относительную токсичность рассчитанных "
                                   "выбросов, выраженную как сумма отношений Ci/ПДКi = 100 % (" +
                                   limits_by(limits) + ", как в таблице выше); на диаграмме показаны доли более 1 %.",
                               true});
  d.blocks.push_back(Paragraph{differences_note(res, c, options), true});
  return d;
}

}  // namespace km
