// Runs the dispersion model and refuses inputs outside their fields'
// physical limits (a stack height or temperature difference of 0, a
// coefficient F of 5 or more, where xm would be 0 or negative ...), inputs
// for which it has no result (ambient air below absolute zero, a flue-gas
// volume of 0 or less: excess air below 1 with a large air volume), or
// anything else that would leave a value that is not a finite number. The
// problem names the first form field concerned, in the order of the form,
// by its label.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "core/dispersion/dispersion_fields.h"
#include "core/fields/field_limits.h"

namespace km {
namespace {

constexpr std::string_view kOverflow = "ИСХОДНЫЕ ДАННЫЕ ДАЮТ ПЕРЕПОЛНЕНИЕ: ПРОВЕРЬТЕ СТР. 1 И 2";

// The refusal of the field of `member` (a name the compiler checks); with
// `labelled`, its reason names the field by its label on the form.
template <class Member>
DispersionOutcome refuse(Member member, std::string_view reason, bool labelled = false) {
  const DispersionField& field = *field_of_member(kDispersionFields, member);
  return {std::nullopt, {field.key, labelled ? field_label(field) + ": " + std::string(reason) : std::string(reason)}};
}

// The flue-gas volume flow exactly as the model computes it.
float flue_gas_volume(const DispersionInputs& in) { return dispersion_scalars(in).v; }

bool all_finite(const std::vector<float>& values) {
  for (float value : values)
    if (!std::isfinite(value)) return false;
  return true;
}

bool scalars_finite(const DispersionResults& r) {
  for (float value : {r.sm, r.v, r.f, r.m, r.vm, r.n, r.d1, r.xm, r.um, r.cm, r.u1, r.r, r.cmu, r.p, r.xmu})
    if (!std::isfinite(value)) return false;
  return true;
}

std::optional<DispersionOutcome> check_inputs(const DispersionInputs& in) {
  if (auto p = check_limits(kDispersionFields, in)) return DispersionOutcome{std::nullopt, *p};
  // The ambient air above absolute zero.
  if (!(273.0 + in.tuh - in.dt > 0))
    return refuse(&DispersionInputs::dt, "ВОЗДУХ ХОЛОДНЕЕ -273 (ТЕМПЕРАТУРА УХОД.ГАЗОВ МИНУС РАЗНОСТЬ)", true);
  if (!(flue_gas_volume(in) > 0))
    return refuse(&DispersionInputs::vw0, "ПРИ ИЗБЫТКЕ ВОЗДУХА < 1 ОБЪЕМ ГАЗОВ НЕ БОЛЬШЕ 0", true);
  return std::nullopt;
}

}  // namespace

DispersionOutcome calculate_dispersion(const DispersionInputs& in) {
  if (auto refused = check_inputs(in)) return *refused;

  DispersionResults res = dispersion_scalars(in);
  if (!std::isfinite(res.v)) return refuse(&DispersionInputs::vw0, kOverflow);
  if (!scalars_finite(res) || !(res.xm > 0)) return refuse(&DispersionInputs::h, kOverflow);

  dispersion_profiles(in, res);
  if (!all_finite(res.y)) return refuse(&DispersionInputs::hy, kOverflow);
  for (const auto* profile : {&res.x, &res.cx, &res.cxu, &res.cy, &res.cyu})
    if (!all_finite(*profile)) return refuse(&DispersionInputs::h, kOverflow);
  return {std::move(res), {}};
}

}  // namespace km
