// Runs the dispersion model and refuses inputs for which it has no result:
// a stack height or temperature difference of 0, a flue-gas volume of 0 or
// less (excess air below 1 with a large air volume), a coefficient F of 5
// or more (xm would be 0 or negative), or anything else that would leave a
// value that is not a finite number. The problem names the first form field
// concerned, in the order of the form.
#include <array>
#include <cmath>
#include <string>

#include "dispersion/dispersion_model.h"
#include "platform/cp866.h"

namespace km {
namespace {

struct InputField {
  int field;
  float DispersionInputs::*value;
  std::string_view name;  // CP866
};

constexpr auto kName0 = "ВЫБРОСЫ ОКСИДОВ"_cp;
constexpr auto kName1 = "ВЫСОТА ТРУБЫ"_cp;
constexpr auto kName2 = "ДИАМЕТР УСТЬЯ"_cp;
constexpr auto kName3 = "СКОРОСТЬ ГАЗОВ"_cp;
constexpr auto kName4 = "СКОРОСТЬ ВЕТРА"_cp;
constexpr auto kName5 = "РАЗНОСТЬ ТЕМПЕРАТУР"_cp;
constexpr auto kName6 = "ТЕОР.ОБЪЕМ ВОЗДУХА"_cp;
constexpr auto kName7 = "ТЕМПЕРАТУРА УХОД.ГАЗОВ"_cp;
constexpr auto kName21 = "КОЭФФИЦИЕНТ ИЗБЫТКА"_cp;
constexpr auto kName22 = "КОЭФФИЦИЕНТ СТРАТИФИКАЦИИ"_cp;
constexpr auto kName23 = "КОЭФФИЦИЕНТ F"_cp;
constexpr auto kName24 = "ШАГ ПО Х"_cp;
constexpr auto kName25 = "ШАГ ПО Y"_cp;

const std::array<InputField, 14> kFloatFields = {{
    {kEmissionRatesField, &DispersionInputs::Mno2, kName0},
    {kEmissionRatesField, &DispersionInputs::Mso2, kName0},
    {1, &DispersionInputs::h, kName1},
    {2, &DispersionInputs::d, kName2},
    {3, &DispersionInputs::w0, kName3},
    {4, &DispersionInputs::u, kName4},
    {5, &DispersionInputs::dt, kName5},
    {6, &DispersionInputs::vw0, kName6},
    {7, &DispersionInputs::tuh, kName7},
    {21, &DispersionInputs::alfa, kName21},
    {22, &DispersionInputs::a, kName22},
    {23, &DispersionInputs::bf, kName23},
    {24, &DispersionInputs::hx, kName24},
    {25, &DispersionInputs::hy, kName25},
}};

DispersionOutcome refuse(int field, std::string reason) { return {std::nullopt, {field, std::move(reason)}}; }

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
  for (const InputField& field : kFloatFields)
    if (!std::isfinite(in.*field.value))
      return refuse(field.field, std::string(field.name) + ": ЧИСЛО НЕ ОПРЕДЕЛЕНО"_cp.str());
  if (!(in.h > 0)) return refuse(1, "ВЫСОТА ТРУБЫ ДОЛЖНА БЫТЬ БОЛЬШЕ 0"_cp.str());
  if (in.d < 0) return refuse(2, "ДИАМЕТР УСТЬЯ НЕ МОЖЕТ БЫТЬ МЕНЬШЕ 0"_cp.str());
  if (!(in.dt > 0)) return refuse(5, "РАЗНОСТЬ ТЕМПЕРАТУР ДОЛЖНА БЫТЬ БОЛЬШЕ 0"_cp.str());
  if (!(273.0 + in.tuh > 0)) return refuse(7, "ТЕМПЕРАТУРА УХОД.ГАЗОВ ДОЛЖНА БЫТЬ ВЫШЕ -273"_cp.str());
  if (!(flue_gas_volume(in) > 0))
    return refuse(6, "ТЕОР.ОБЪЕМ ВОЗДУХА ПРИ ИЗБЫТКЕ < 1: ОБЪЕМ ГАЗОВ <= 0"_cp.str());
  if (in.bf >= 5) return refuse(23, "КОЭФФИЦИЕНТ F ДОЛЖЕН БЫТЬ МЕНЬШЕ 5 (ИНАЧЕ Xm <= 0)"_cp.str());
  if (in.n1 < 1 || in.n1 > 99) return refuse(26, "ЧИСЛО ТОЧЕК ДОЛЖНО БЫТЬ ОТ 1 ДО 99"_cp.str());
  return std::nullopt;
}

}  // namespace

DispersionOutcome calculate_dispersion(const DispersionInputs& in) {
  if (auto refused = check_inputs(in)) return *refused;

  DispersionResults res = dispersion_scalars(in);
  const auto overflow = "ИСХОДНЫЕ ДАННЫЕ ДАЮТ ПЕРЕПОЛНЕНИЕ (ПОЛЯ 1-7, 21-26)"_cp;
  if (!std::isfinite(res.v)) return refuse(6, overflow.str());
  if (!scalars_finite(res) || !(res.xm > 0)) return refuse(1, overflow.str());

  dispersion_profiles(in, res);
  if (!all_finite(res.y)) return refuse(25, overflow.str());
  for (const auto* profile : {&res.x, &res.cx, &res.cxu, &res.cy, &res.cyu})
    if (!all_finite(*profile)) return refuse(1, overflow.str());
  return {std::move(res), {}};
}

}  // namespace km
