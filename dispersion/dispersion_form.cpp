#include "dispersion/dispersion_form.h"

#include "platform/cp866.h"
#include "shell/form_screen.h"
#include "shell/picture_names.h"

namespace km {
namespace {

FormLayout make_rates_form() {
  FormLayout layout;
  layout.fields = {
      form_field(kNitrogenRateField, {{"ВЫБРОСЫ ОКСИДОВ АЗОТА, г/с"_cp.str(), 300, 150}}, EditorKind::Decimal, 525, 160,
                 6,
                 {{"Для определения этих величин необходимо"_cp.str(), 310, 350},
                  {"выполнить расчет образования и выбросов"_cp.str(), 310, 370},
                  {"этих загрязнителей"_cp.str(), 310, 390}}),
      form_field(kSulphurRateField, {{"ВЫБРОСЫ ОКСИДОВ СЕРЫ, г/с"_cp.str(), 300, 180}}, EditorKind::Decimal, 525, 190,
                 6,
                 {{"Для определения этих величин необходимо"_cp.str(), 310, 350},
                  {"выполнить расчет образования и выбросов"_cp.str(), 310, 370},
                  {"этих загрязнителей"_cp.str(), 310, 390}}),
  };
  layout.pages = {form_page("", 0, 1)};
  layout.page_flags = false;
  return layout;
}

FormLayout make_form() {
  FormLayout layout;
  layout.fields = {
      form_field(1, {{"ВЫСОТА ДЫМОВОЙ ТРУБЫ, м"_cp.str(), 300, 120}}, EditorKind::Decimal, 525, 130, 5,
                 {{"Принимается по СНиП 11-35-76 равной:"_cp.str(), 310, 350},
                  {"30, 45, 60, 75, 90, 120, 150, 180,"_cp.str(), 310, 370},
                  {"200, 250, 300, 370 метров"_cp.str(), 310, 390}}),
      form_field(2, {{"ДИАМЕТР УСТЬЯ ТРУБЫ, м"_cp.str(), 300, 150}}, EditorKind::Decimal, 525, 160, 5,
                 {{"Принимается по СНиП 11-35-76 равным:"_cp.str(), 310, 350},
                  {"1.2, 1.5, 1.8, 2.1, 2.4, 3.0, 3.6, 4.2, 4.8,"_cp.str(), 310, 370},
                  {"5.4, 6.0, 6.6, 7.2, 7.8, 8.4, 9.0, 9.6 метров"_cp.str(), 310, 390}}),
      form_field(3, {{"СКОРОСТЬ ГАЗОВ, м/с"_cp.str(), 300, 180}}, EditorKind::Decimal, 525, 190, 4,
                 {{"Имеется в виду скорость выхода газов"_cp.str(), 310, 360},
                  {"из устья трубы. Обычно составляет 8-25 м/с "_cp.str(), 310, 380}}),
      form_field(4, {{"СКОРОСТЬ ВЕТРА, м/с"_cp.str(), 300, 210}}, EditorKind::Decimal, 525, 220, 4,
                 {{"Принимается из расчета от 1 до 10 м/c"_cp.str(), 310, 360}}),
      form_field(5, {{"РАЗНОСТЬ ТЕМПЕРАТУР, град. С"_cp.str(), 300, 240}}, EditorKind::Decimal, 525, 250, 5,
                 {{"Между температурой уходящих газов"_cp.str(), 310, 360},
                  {"и температурой окружающей среды"_cp.str(), 310, 380}}),
      form_field(6, {{"ТЕОР.ОБЬЕМ ВОЗДУХА, м3/кг"_cp.str(), 300, 270}}, EditorKind::Decimal, 525, 280, 5,
                 {{"Принимается из теплового расчета котла"_cp.str(), 310, 360}}),
      form_field(7, {{"ТЕМПЕРАТУРА УХОД.ГАЗОВ, град. С"_cp.str(), 300, 300}}, EditorKind::Decimal, 525, 310, 4,
                 {{"Принимается из теплового расчета котла"_cp.str(), 310, 360}}),
      form_field(21, {{"КОЭФФИЦИЕНТ ИЗБЫТКА"_cp.str(), 300, 120}, {"ВОЗДУХА ( УХОДЯЩИЕ ГАЗЫ )"_cp.str(), 300, 140}},
                 EditorKind::Decimal, 525, 150, 4, {{"Принимается из теплового расчета котла"_cp.str(), 310, 360}}),
      form_field(22, {{"КОЭФФИЦИЕНТ СТРАТИФИКАЦИИ"_cp.str(), 300, 170}}, EditorKind::Decimal, 525, 180, 3,
                 {{"Принимается для Казахстана, Сибири, Дальнего"_cp.str(), 310, 350},
                  {"Востока - 200; Севера, Урала и Украины - 160;"_cp.str(), 310, 370},
                  {"для европейской части России - 120."_cp.str(), 310, 390}}),
      form_field(23, {{"БЕЗРАЗМЕРНЫЙ КОЭФФИЦИЕНТ"_cp.str(), 300, 200}}, EditorKind::Decimal, 525, 210, 3,
                 {{"Для газов - 1; для пыли и золы при"_cp.str(), 310, 350},
                  {"степени улавливания более 90% - 2,"_cp.str(), 310, 370},
                  {"а менее 90% - 2.5;"_cp.str(), 310, 390}}),
      form_field(24, {{"ШАГ ПО Х, м"_cp.str(), 300, 230}}, EditorKind::Decimal, 525, 240, 4,
                 {{"Расчетный шаг по горизонтали от"_cp.str(), 310, 350},
                  {"источника выбросов. Можно принять"_cp.str(), 310, 370},
                  {"равным 200 метрам"_cp.str(), 310, 390}}),
      form_field(25, {{"ШАГ ПО Y, м"_cp.str(), 300, 260}}, EditorKind::Decimal, 525, 270, 4,
                 {{"Расчетный шаг в перпендикулярном направ-"_cp.str(), 310, 350},
                  {"лении от источника выбросов. Можно принять"_cp.str(), 310, 370},
                  {"равным от 5 до 25 метров"_cp.str(), 310, 390}}),
      form_field(26, {{"ЧИСЛО ТОЧЕК"_cp.str(), 300, 290}}, EditorKind::Whole, 525, 300, 2,
                 {{"Расчетное число точек по обоим направле-"_cp.str(), 310, 350},
                  {"ниям распространения факела выбросов вред-"_cp.str(), 310, 370},
                  {"ных веществ. Можно принять равным - 50"_cp.str(), 310, 390}}),
  };
  // Field 26: the input ends with it.
  layout.fields[12].warning =
      FieldWarning{.lines = {{"ПРЕДУПРЕЖДЕНИЕ:"_cp.str(), 300, 315, 4}, {"Окончание ввода !"_cp.str(), 400, 315}},
                   .erase = {295, 313, 595, 325}};
  layout.pages = {
      form_page("СТР. 1/2"_cp.str(), 0, 6),
      form_page("СТР. 2/2"_cp.str(), 7, 12),
  };
  layout.completed = &ProgramState::sled2;
  // The labels, values and the warning go before the model runs.
  layout.finish_fill = FormRect{290, 100, 609, 330};
  return layout;
}

}  // namespace

void draw_dispersion_screen(App& app) {
  draw_form_screen(app, {.title = "РАСЧЕТ РАССЕИВАНИЯ ВЫБРОСОВ"_cp,
                         .title_x = 230,
                         .caption_right = 300,
                         .picture = kDispersionPicture,
                         .picture_x = 70,
                         .picture_y = 100});
}

const FormLayout& dispersion_rates_form() {
  static const FormLayout layout = make_rates_form();
  return layout;
}

const FormLayout& dispersion_form() {
  static const FormLayout layout = make_form();
  return layout;
}

DispersionInputs dispersion_inputs(const ProgramState& state) {
  const auto& s = state.dispersion_fields;
  DispersionInputs in;
  in.Mno2 = state.Mno2;
  in.Mso2 = state.Mso2;
  in.h = s[0].value;
  in.d = s[1].value;
  in.w0 = s[2].value;
  in.u = s[3].value;
  in.dt = s[4].value;
  in.vw0 = s[5].value;
  in.tuh = s[6].value;
  in.alfa = s[7].value;
  in.a = s[8].value;
  in.bf = s[9].value;
  in.hx = s[10].value;
  in.hy = s[11].value;
  in.n1 = static_cast<std::int16_t>(s[12].value);
  return in;
}

}  // namespace km
