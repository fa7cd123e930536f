#include "emission/emission_form.h"

#include "platform/cp866.h"
#include "shell/form_screen.h"
#include "shell/picture_names.h"

namespace km {
namespace {

// Codes the calculation has coefficients for; any other is refused in the form.
bool fuel_code(float v) { return v >= 1 && v <= 3; }       // topl
bool slag_code(float v) { return v >= 1 && v <= 2; }       // wid_t
bool collector_code(float v) { return v >= 1 && v <= 4; }  // tip_zlul
bool reheat_code(float v) { return v >= 1 && v <= 2; }     // prom

FormLayout make_form() {
  FormLayout layout;
  layout.fields = {
      form_field(1, {{"ВИД ТОПЛИВА"_cp.str(), 300, 120}}, EditorKind::Whole, 530, 130, 1,
                 {{"1 - твердое;  2 - жидкое;  3 - газообразное"_cp.str(), 310, 360}}),
      form_field(2, {{"ТИП ШЛАКОУДАЛЕНИЯ"_cp.str(), 300, 150}}, EditorKind::Whole, 530, 160, 1,
                 {{"1 - твердый;   2 - жидкий"_cp.str(), 310, 360}}),
      form_field(3, {{"ТИП ГОРЕЛОК"_cp.str(), 300, 180}}, EditorKind::Whole, 530, 190, 1,
                 {{"1 - вихревая;   2 - прямоточная"_cp.str(), 310, 360}}),
      form_field(4, {{"ТИП ЗОЛОУЛОВИТЕЛЕЙ"_cp.str(), 300, 210}}, EditorKind::Whole, 530, 220, 1,
                 {{"1-сухие золоуловители (циклоны); 2 - скрубберы;"_cp.str(), 305, 360},
                  {"3 - электрофильтры;       4 - тканевые фильтры;"_cp.str(), 305, 380}}),
      form_field(5, {{"НАЛИЧИЕ ПРОМПЕРЕГРЕВА"_cp.str(), 300, 240}}, EditorKind::Whole, 530, 250, 1,
                 {{"1 - нет;     2 - есть пром.перегрев"_cp.str(), 310, 360}}),
      form_field(6, {{"КОЛИЧЕСТВО КОТЛОВ"_cp.str(), 300, 270}}, EditorKind::Whole, 530, 280, 2,
                 {{"Необходимо указать на какое количество"_cp.str(), 310, 360},
                  {"котлов производится расчет"_cp.str(), 310, 380}}),
      form_field(7, {{"РАСЧЕТНАЯ МЕТОДИКА"_cp.str(), 300, 300}}, EditorKind::Whole, 530, 310, 1,
                 {{"1 - методика ВТИ; 2 - методика Рихтера Л.А."_cp.str(), 310, 360}}),
      form_field(21, {{"АДИАБАДНАЯ ТЕМПЕРАТУРА, град С"_cp.str(), 300, 120}}, EditorKind::Decimal, 525, 130, 4,
                 {{"Принимается из теплового расчета котла,"_cp.str(), 310, 350},
                  {"равной адиабатической температуре"_cp.str(), 310, 370},
                  {"сжигания топлива в топке"_cp.str(), 310, 390}}),
      form_field(22, {{"РАСХОД ТОПЛИВА, кг/с"_cp.str(), 300, 150}}, EditorKind::Decimal, 525, 160, 5,
                 {{"Принимается из теплового расчета котла"_cp.str(), 310, 360}}),
      form_field(23, {{"ТЕПЛОТВОРНАЯ СПОСОБНОСТЬ, кДж/кг"_cp.str(), 300, 180}}, EditorKind::Decimal, 525, 190, 5,
                 {{"Характеристика топлива, принимаемая из"_cp.str(), 310, 360},
                  {"теплового расчета котла"_cp.str(), 310, 380}}),
      form_field(24, {{"ОБЪЕМ ГАЗОВ, м3/кг"_cp.str(), 300, 210}}, EditorKind::Decimal, 525, 220, 4,
                 {{"Принимается из теплового расчета котла"_cp.str(), 310, 360},
                  {"с учетом избытка воздуха в уходящих газах"_cp.str(), 310, 380}}),
      form_field(25, {{"СОДЕРЖАНИЕ АЗОТА В ТОПЛИВЕ, %"_cp.str(), 300, 240}}, EditorKind::Decimal, 525, 250, 4,
                 {{"Характеристика элементного состава топлива,"_cp.str(), 310, 360},
                  {"принимаемая из теплового расчета котла"_cp.str(), 310, 380}}),
      form_field(26, {{"СОДЕРЖАНИЕ СЕРЫ, %"_cp.str(), 300, 270}}, EditorKind::Decimal, 525, 280, 4,
                 {{"Характеристика элементного состава топлива,"_cp.str(), 310, 360},
                  {"Принимаемая из теплового расчета котла"_cp.str(), 310, 380}}),
      form_field(27, {{"ЗОЛЬНОСТЬ ТОПЛИВА, %"_cp.str(), 300, 300}}, EditorKind::Decimal, 525, 310, 4,
                 {{"Характеристика технического анализа топлива,"_cp.str(), 310, 360},
                  {"Принимаемая из теплового расчета котла"_cp.str(), 310, 380}}),
      form_field(31, {{"ИЗБЫТКА ВОЗДУХА В ГОРЕЛКАХ"_cp.str(), 320, 140}}, EditorKind::Decimal, 525, 150, 4,
                 {{"При отсутствии точных данных, избыток"_cp.str(), 310, 360},
                  {"воздуха в горелках задают: 1.0 +/- 0.05"_cp.str(), 310, 380}}),
      form_field(32, {{"ИЗБЫТКА ВОЗДУХА В ТОПКЕ"_cp.str(), 320, 160}}, EditorKind::Decimal, 525, 170, 4,
                 {{"Принимается из теплового расчета котла"_cp.str(), 310, 350},
                  {"в зависимости от вида топлива и способа"_cp.str(), 310, 370},
                  {"его сжигания в топке"_cp.str(), 310, 390}}),
      form_field(33, {{"ДОЛЯ ПЕРВИЧНОГО ВОЗДУХА"_cp.str(), 300, 190}}, EditorKind::Decimal, 525, 200, 4,
                 {{"Доля первичного воздуха принимается"_cp.str(), 310, 360},
                  {"в расчетах в диапазоне: 0.24-0.41"_cp.str(), 310, 380}}),
      form_field(34, {{"ДОЛЯ ТРЕТИЧНОГО ВОЗДУХА, %"_cp.str(), 300, 220}}, EditorKind::Decimal, 525, 230, 4,
                 {{"Доля третичного воздуха: 0-20, %"_cp.str(), 310, 360}}),
      form_field(35, {{"ВЕЛИЧИНА ПРИСОСОВ В ТОПКУ"_cp.str(), 300, 250}}, EditorKind::Decimal, 525, 260, 4,
                 {{"Принимается из теплового расчета котла."_cp.str(), 310, 360},
                  {"Обычно эта величина составляет: 0-0.08"_cp.str(), 310, 380}}),
      form_field(36, {{"СТЕПЕНЬ РЕЦИРКУЛЯЦИИ, %"_cp.str(), 300, 280}}, EditorKind::Decimal, 525, 290, 4,
                 {{"Cтепень рециркуляции газов: 0-30, %"_cp.str(), 310, 360}}),
      form_field(37, {{"ОТНОШЕНИЕ СКОРОСТЕЙ"_cp.str(), 300, 310}}, EditorKind::Decimal, 525, 320, 4,
                 {{"Задается:"_cp.str(), 310, 350},
                  {"  1 < dW < 1.7 - для вихревых горелок"_cp.str(), 310, 370},
                  {"1.5 < dW < 2.4 - для прямоточных горелок"_cp.str(), 310, 390}}),
      form_field(41, {{"НОМИНАЛЬНАЯ НАГРУЗКА, кг/с"_cp.str(), 300, 120}}, EditorKind::Decimal, 525, 130, 4,
                 {{"Принимается из теплового расчета котла"_cp.str(), 310, 360}}),
      form_field(42, {{"ФАКТИЧЕСКАЯ НАГРУЗКА, кг/с"_cp.str(), 300, 150}}, EditorKind::Decimal, 525, 160, 4,
                 {{"Принимается из теплового расчета котла"_cp.str(), 310, 360}}),
      form_field(43, {{"ДОЛЯ SO2 УЛАВЛИВАЕМАЯ ЗОЛОЙ"_cp.str(), 300, 180}}, EditorKind::Decimal, 525, 190, 4,
                 {{"0.5 - горючие сланцы;   0.15 - торф;"_cp.str(), 310, 360},
                  {"0.2 - КАУ;     0.1 - каменный уголь"_cp.str(), 310, 380}}),
      form_field(44, {{"ПОТЕРЯ С ХИМ. НЕДОЖОГОМ, %"_cp.str(), 300, 210}}, EditorKind::Decimal, 525, 220, 4,
                 {{"Принимается из теплового расчета котла"_cp.str(), 310, 360}}),
      form_field(45, {{"ПОТЕРЯ С МЕХ. НЕДОЖОГОМ, %"_cp.str(), 300, 240}}, EditorKind::Decimal, 525, 250, 4,
                 {{"Принимается из теплового расчета котла"_cp.str(), 310, 360}}),
  };
  layout.fields[0].accepts = fuel_code;
  layout.fields[1].accepts = slag_code;
  layout.fields[3].accepts = collector_code;
  layout.fields[4].accepts = reheat_code;
  // Field 45: the input ends with it.
  layout.fields[25].warning =
      FieldWarning{.lines = {{"ПРЕДУПРЕЖДЕНИЕ:"_cp.str(), 300, 270, 4},
                             {"Это последнее вводимое значение,"_cp.str(), 400, 270},
                             {"после чего будет непосредственно выполнен расчет."_cp.str(), 300, 290},
                             {"Еще раз убедитесь в правильности заданных величин"_cp.str(), 300, 310}},
                   .erase = {295, 265, 595, 320}};
  layout.pages = {
      form_page("СТР. 1/4"_cp.str(), 0, 6),
      form_page("СТР. 2/4"_cp.str(), 7, 13),
      form_page("СТР. 3/4"_cp.str(), 14, 20, {{"КОЭФФИЦИЕНТЫ :"_cp.str(), 300, 120}}),
      form_page("СТР. 4/4"_cp.str(), 21, 25),
  };
  layout.completed = &ProgramState::sled1;
  return layout;
}

}  // namespace

void draw_emission_screen(App& app) {
  draw_form_screen(app, {.title = "РАСЧЕТ ВЫБРОСОВ"_cp,
                         .title_x = 250,
                         .caption_right = 220,
                         .picture = kEmissionPicture,
                         .picture_x = 36,
                         .picture_y = 85});
}

const FormLayout& emission_form() {
  static const FormLayout layout = make_form();
  return layout;
}

EmissionInputs emission_inputs(const std::array<StoredField, 26>& s) {
  const auto code = [&](int k) { return static_cast<std::int16_t>(s[k].value); };
  EmissionInputs in;
  in.topl = code(0);
  in.wid_t = code(1);
  in.tip_gor = code(2);
  in.tip_zlul = code(3);
  in.prom = code(4);
  in.nk = code(5);
  in.metod = code(6);
  in.Tag = s[7].value;
  in.Bp = s[8].value;
  in.Qpn = s[9].value;
  in.Vg = s[10].value;
  in.Np = s[11].value;
  in.Sp = s[12].value;
  in.Ap = s[13].value;
  in.ag = s[14].value;
  in.a = s[15].value;
  in.a1 = s[16].value;
  in.Vtr = s[17].value;
  in.dat = s[18].value;
  in.r = s[19].value;
  in.dW = s[20].value;
  in.Dn = s[21].value;
  in.Df = s[22].value;
  in.nso21 = s[23].value;
  in.q3 = s[24].value;
  in.q4 = s[25].value;
  return in;
}

}  // namespace km
