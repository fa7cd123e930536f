/*
 * Describes the dispersion input as layouts for the form engine and turns the accepted values into
 * model inputs. Both layouts are cut from kDispersionFields by page number: page 0 for the
 * emission rates, pages 1 and 2 for the rest. dispersion_inputs walks the same table, so its order
 * ties stored fields to inputs.
 */
#include "dispersion/dispersion_form.h"

#include "core/text/cp866.h"
#include "platform/colours.h"
#include "shell/form_screen.h"
#include "shell/picture_names.h"

namespace km {
namespace {

FormLayout make_rates_form() {
  FormLayout layout;
  layout.fields = form_fields(kDispersionFields, 0, 0);
  FormPage page;  // no caption
  // Index of the last field; an empty selection would make size() - 1 wrap around.
  page.last = layout.fields.size() - 1;
  layout.pages = {page};
  layout.page_flags = false;
  return layout;
}

FormLayout make_form() {
  FormLayout layout;
  layout.fields = form_fields(kDispersionFields, 1, 2);
  // Field 26: the input ends with it.
  layout.fields.back().warning =
      FieldWarning{.lines = {{"ПРЕДУПРЕЖДЕНИЕ:"_cpv, 300, 315, colours::kRed}, {"Окончание ввода !"_cpv, 400, 315}},
                   .erase = {295, 313, 595, 325}};
  layout.pages = numbered_pages(layout.fields);
  layout.completed = &ProgramState::dispersion_done;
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
  // Built on the first call and kept, so the returned reference stays valid.
  static const FormLayout layout = make_rates_form();
  return layout;
}

const FormLayout& dispersion_form() {
  static const FormLayout layout = make_form();
  return layout;
}

DispersionInputs dispersion_inputs(const ProgramState& state) {
  DispersionInputs in;
  in.Mno2 = state.Mno2;
  in.Mso2 = state.Mso2;
  // The table starts with the rates, which dispersion_fields does not hold, hence the shifted
  // index: with two rates, k = 2 reads stored field 0.
  for (std::size_t k = kDispersionRateCount; k < kDispersionFieldCount; ++k)
    kDispersionFields[k].set(in, state.dispersion_fields[k - kDispersionRateCount].value);
  return in;
}

}  // namespace km
