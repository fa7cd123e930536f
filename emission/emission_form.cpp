/*
 * Describes the emission form to the shared form engine and turns its stored values into
 * calculation inputs. The field table drives both directions: the layout is built from it, and
 * each entry's setter later copies the stored value at the same index into the inputs.
 */
#include "emission/emission_form.h"

#include "core/text/cp866.h"
#include "platform/colours.h"
#include "shell/form_screen.h"
#include "shell/picture_names.h"

namespace km {
namespace {

FormLayout make_form() {
  FormLayout layout;
  layout.fields = form_fields(kEmissionFields, 1, 4);
  // Field 45: the input ends with it.
  layout.fields.back().warning =
      FieldWarning{.lines = {{"ПРЕДУПРЕЖДЕНИЕ:"_cpv, 300, 270, colours::kRed},
                             {"Это последнее вводимое значение,"_cpv, 400, 270},
                             {"после чего будет непосредственно выполнен расчет."_cpv, 300, 290},
                             {"Еще раз убедитесь в правильности заданных величин"_cpv, 300, 310}},
                   .erase = {295, 265, 595, 320}};
  layout.pages = numbered_pages(layout.fields);
  // Index 2 is the third page, which holds fields 31-37.
  layout.pages[2].extra_text = {{"КОЭФФИЦИЕНТЫ :"_cpv, 300, 120}};
  layout.completed = &ProgramState::emission_done;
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
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const FormLayout layout = make_form();
  return layout;
}

EmissionInputs emission_inputs(const std::array<StoredField, kEmissionFieldCount>& stored) {
  EmissionInputs in;
  // Relies on stored values being in table order; reordering only one of them would assign values
  // to the wrong variables.
  for (std::size_t k = 0; k < kEmissionFieldCount; ++k) kEmissionFields[k].set(in, stored[k].value);
  return in;
}

}  // namespace km
