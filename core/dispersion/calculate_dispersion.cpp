// Runs the dispersion model and refuses inputs for which it has no result:
// a stack height or temperature difference of 0, a flue-gas volume of 0 or
// less (excess air below 1 with a large air volume), a coefficient F of 5
// or more (xm would be 0 or negative), or anything else that would leave a
// value that is not a finite number. The problem names the first form field
// concerned, in the order of the form.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "core/dispersion/dispersion_fields.h"

namespace km {
namespace {

constexpr std::string_view kOverflow = "ИСХОДНЫЕ ДАННЫЕ ДАЮТ ПЕРЕПОЛНЕНИЕ (ПОЛЯ 1-7, 21-26)";

DispersionOutcome refuse(std::string_view key, std::string_view reason) {
  return {std::nullopt, {key, std::string(reason)}};
}

// The refusal of the field of `member`.
template <class Member>
DispersionOutcome refuse(Member member, std::string_view reason) {
  return refuse(field_of_member(kDispersionFields, member)->key, reason);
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
  for (const DispersionField& field : kDispersionFields)
    if (!std::isfinite(field.get(in)))
      return refuse(field.key, std::string(field.refusal_name) + ": ЧИСЛО НЕ ОПРЕДЕЛЕНО");
  if (!(in.h > 0)) return refuse(&DispersionInputs::h, "ВЫСОТА ТРУБЫ ДОЛЖНА БЫТЬ БОЛЬШЕ 0");
  if (in.d < 0) return refuse(&DispersionInputs::d, "ДИАМЕТР УСТЬЯ НЕ МОЖЕТ БЫТЬ МЕНЬШЕ 0");
  if (!(in.dt > 0)) return refuse(&DispersionInputs::dt, "РАЗНОСТЬ ТЕМПЕРАТУР ДОЛЖНА БЫТЬ БОЛЬШЕ 0");
  if (!(273.0 + in.tuh > 0)) return refuse(&DispersionInputs::tuh, "ТЕМПЕРАТУРА УХОД.ГАЗОВ ДОЛЖНА БЫТЬ ВЫШЕ -273");
  if (!(flue_gas_volume(in) > 0))
    return refuse(&DispersionInputs::vw0, "ТЕОР.ОБЪЕМ ВОЗДУХА ПРИ ИЗБЫТКЕ < 1: ОБЪЕМ ГАЗОВ <= 0");
  if (in.bf >= 5) return refuse(&DispersionInputs::bf, "КОЭФФИЦИЕНТ F ДОЛЖЕН БЫТЬ МЕНЬШЕ 5 (ИНАЧЕ Xm <= 0)");
  if (in.n1 < 1 || in.n1 > 99) return refuse(&DispersionInputs::n1, "ЧИСЛО ТОЧЕК ДОЛЖНО БЫТЬ ОТ 1 ДО 99");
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
