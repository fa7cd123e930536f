// The emission calculation with its refusals: inputs outside their fields'
// physical limits, inputs for which a step has no result, or which would
// give a negative or non-finite emission, are turned back to the first form
// field concerned with a one-line reason that names it by its label.
#include <cmath>
#include <string>
#include <string_view>

#include "core/emission/emission_calc.h"
#include "core/emission/emission_fields.h"
#include "core/fields/field_limits.h"

namespace km {
namespace {

// The problem with the field of `member` (a name the compiler checks):
// "LABEL: reason", the field named by its label on the form.
template <class Member>
CalculationProblem problem(Member member, std::string_view reason) {
  const EmissionField& field = *field_of_member(kEmissionFields, member);
  return {field.key, field_label(field) + ": " + std::string(reason)};
}

// "1 ИЛИ 2", "1, 2 ИЛИ 3", "1 - 4": the codes a field takes, for a refusal.
std::string codes_text(const CodeRange& codes) {
  const std::string low = std::to_string(codes.low), high = std::to_string(codes.high);
  if (codes.high - codes.low == 1) return low + " ИЛИ " + high;
  if (codes.high - codes.low == 2) return low + ", " + std::to_string(codes.low + 1) + " ИЛИ " + high;
  return low + " - " + high;
}

// A problem of several fields; the form goes back to the first of them, the field of `member`.
template <class Member>
CalculationProblem problem_of_fields(Member member, std::string_view reason) {
  return {field_of_member(kEmissionFields, member)->key, std::string(reason)};
}

bool finite_non_negative(float v) { return std::isfinite(v) && v >= 0; }

// Codes, the fields' limits and the divisors every stage needs.
std::optional<CalculationProblem> check_common(const EmissionInputs& in) {
  for (const EmissionField& field : kEmissionFields) {
    if (!field.codes || field.codes->contains(field.get(in))) continue;
    return CalculationProblem{field.key, field_label(field) + ": ТОЛЬКО " + codes_text(*field.codes)};
  }
  if (auto p = check_limits(kEmissionFields, in)) return p;
  // Shares of one whole.
  if (static_cast<double>(in.Np) + in.Sp + in.Ap > 100)
    return problem(&EmissionInputs::Ap, "АЗОТ, СЕРА И ЗОЛА ВМЕСТЕ БОЛЬШЕ 100 %");
  if (static_cast<double>(in.q3) + in.q4 >= 100)
    return problem(&EmissionInputs::q4, "ПОТЕРИ С НЕДОЖОГОМ ВМЕСТЕ 100 % И БОЛЕЕ");
  return std::nullopt;
}

std::optional<CalculationProblem> check_vti_inputs(const EmissionInputs& in, const VtiCoefficients& c) {
  if (!(c.Tag11 > 0)) return problem(&EmissionInputs::Tag, "0.78 Tag (0.81 Tag) НЕ БОЛЬШЕ 0");
  if (c.aag11 < 1) return problem(&EmissionInputs::a, "a + dat/2 МЕНЬШЕ 1");
  if (in.r < 0) return problem(&EmissionInputs::r, "МЕНЬШЕ 0");
  return std::nullopt;
}

// A negative fuel term: the factor that turned it, in field order.
CalculationProblem negative_vti_result(const VtiCoefficients& c) {
  if (c.Nt < 0) return problem(&EmissionInputs::Np, "МЕНЬШЕ 0");
  if (c.ea1 < 0) return problem(&EmissionInputs::a1, "МЕНЬШЕ 0");
  if (c.er < 0) return problem(&EmissionInputs::r, "1 - 0.016 sqrt(r) МЕНЬШЕ 0");
  if (c.ecm < 0) return problem(&EmissionInputs::dW, "ecm МЕНЬШЕ 0");
  return problem_of_fields(&EmissionInputs::Tag, "ВЫБРОС ОКСИДОВ АЗОТА НЕ ОПРЕДЕЛЕН: ПРОВЕРЬТЕ СТР. 2 И 3");
}

std::optional<CalculationProblem> check_richter_inputs(const EmissionInputs& in) {
  if (!(in.Dn > 0)) return problem(&EmissionInputs::Dn, "НЕ БОЛЬШЕ 0");
  if (!(in.Df > 0)) return problem(&EmissionInputs::Df, "НЕ БОЛЬШЕ 0");
  return std::nullopt;
}

// A Richter result of zero or below: the factor that is not positive, in field order.
CalculationProblem non_positive_richter_result(const EmissionInputs& in, const RichterCoefficients& c) {
  if (!(c.betta1 > 0)) return problem(&EmissionInputs::Np, "0.47 Np + 0.178 НЕ БОЛЬШЕ 0");
  if (!(c.e2 > 0)) return problem(&EmissionInputs::Vtr, "40 % И БОЛЕЕ");
  if (!(1 - static_cast<double>(c.e1) * in.r > 0)) return problem(&EmissionInputs::r, "1 - e1 r НЕ БОЛЬШЕ 0");
  if (!(in.q4 < 100)) return problem(&EmissionInputs::q4, "100 % И БОЛЕЕ");
  return problem_of_fields(&EmissionInputs::Dn, "ВЫБРОС ОКСИДОВ АЗОТА НЕ БОЛЬШЕ 0: ПРОВЕРЬТЕ НАГРУЗКИ КОТЛА");
}

// The shared steps' emissions: a negative one names its cause.
std::optional<CalculationProblem> check_shared_results(const EmissionInputs& in, const EmissionResults& res) {
  if (!finite_non_negative(res.Mso2)) {
    if (in.Sp < 0) return problem(&EmissionInputs::Sp, "МЕНЬШЕ 0");
    return problem(&EmissionInputs::nso21, "БОЛЬШЕ 1");
  }
  if (!finite_non_negative(res.M3)) {
    if (in.Ap < 0) return problem(&EmissionInputs::Ap, "МЕНЬШЕ 0");
    return problem(&EmissionInputs::q4, "МЕНЬШЕ 0");
  }
  if (!finite_non_negative(res.Mco) || !finite_non_negative(res.Cco)) {
    if (in.q3 < 0) return problem(&EmissionInputs::q3, "МЕНЬШЕ 0");
    return problem(&EmissionInputs::q4, "БОЛЬШЕ 100 %");
  }
  return std::nullopt;
}

// Whatever is still not a finite number (values too large for a float).
bool all_finite(const EmissionResults& res) {
  const GroundLevel& gl = res.ground;
  const float values[] = {res.Mno2, res.Cno2, res.Mso2, res.Cso2, res.M3,   res.C3,    res.Mv2o5, res.Cv2o5, res.Cco,
                          res.Mco,  gl.Cno2V, gl.Cso2V, gl.C3V,   gl.CcoV,  gl.Cv2o5V, gl.g,      gl.Cno2,   gl.Cso2,
                          gl.C3,    gl.Cco,   gl.summa, gl.Ci[0], gl.Ci[1], gl.Ci[2],  gl.Ci[3],  gl.Ci[4]};
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

EmissionOutcome calculate_emission(const EmissionInputs& in) {
  if (auto p = check_common(in)) return {std::nullopt, *p};

  EmissionResults res;
  res.metod = in.metod;
  if (in.metod == 1) {
    res.vti = vti_method(in);
    if (auto p = check_vti_inputs(in, res.vti)) return {std::nullopt, *p};
    res.Mno2 = vti_Mno2(in, res.vti);
    if (!finite_non_negative(res.Mno2)) return {std::nullopt, negative_vti_result(res.vti)};
  } else {
    if (auto p = check_richter_inputs(in)) return {std::nullopt, *p};
    res.richter = richter_coefficients(in);
    res.Mno2 = richter_Mno2(in, res.richter);
    if (!(res.Mno2 > 0) || !std::isfinite(res.Mno2))
      return {std::nullopt, non_positive_richter_result(in, res.richter)};
  }

  shared_steps(in, res);
  if (auto p = check_shared_results(in, res)) return {std::nullopt, *p};

  res.ground = ground_level(in, res);
  if (!all_finite(res))
    return {std::nullopt, problem_of_fields(&EmissionInputs::Bp, "РЕЗУЛЬТАТ СЛИШКОМ ВЕЛИК: ПРОВЕРЬТЕ СТР. 2 - 4")};
  return {res, {}};
}

}  // namespace km
