#include "core/documents/stack_by_site_model.h"

namespace km {
namespace {

// The site model's air temperature: the gas is then dt warmer.
constexpr double kAirTemperature = 0;
constexpr double kTerrain = 1;  // η, level ground

}  // namespace

StackBySiteModel stack_by_site_model(const DispersionInputs& in, const std::vector<float>& distances,
                                     const SubstanceLimits& limits, const EmissionOptions& options) {
  StackBySiteModel s;
  s.source.name = "труба";
  s.source.H = in.h;
  s.source.D = in.d;
  s.source.w0 = in.w0;
  s.source.Tg = kAirTemperature + static_cast<double>(in.dt);
  s.stack = site::stack_parameters(s.source, kAirTemperature, site::Method::Mrr2017);
  s.A = in.a;
  s.F = in.bf;
  s.eta = kTerrain;
  s.u = in.u;
  s.x.assign(distances.begin(), distances.end());

  const double Mno2 = in.Mno2, Mso2 = in.Mso2;
  const NitrogenOxide& no2 = kNitrogenOxides[kNitrogenDioxide];
  const NitrogenOxide& no = kNitrogenOxides[kNitrogenMonoxide];
  const auto substance = [&](std::string_view code, std::string_view name, double M, double pdk) {
    StackSubstance sub;
    sub.code = code;
    sub.name = name;
    sub.M = M;
    sub.pdk = pdk;
    s.substances.push_back(std::move(sub));
  };
  substance(no2.code, no2.name, options.nox_to_no2 * Mno2, limits.nitrogen_oxides[kNitrogenDioxide]);
  substance(no.code, no.name, options.nox_to_no * Mno2, limits.nitrogen_oxides[kNitrogenMonoxide]);
  substance(kSulphurDioxideCode, "серы диоксид", Mso2, limits.values[kSulphurOxides]);
  // s1 along the axis, kept from the substance before while xm is the same
  // (it is for all of them): the same values, computed once.
  std::vector<double> s1;
  double s1_xmu = 0;
  for (StackSubstance& sub : s.substances) {
    sub.cm = site::cm_value(s.stack, s.A, s.eta, sub.M, s.F);
    sub.xm = site::xm_value(s.stack, s.F);
    sub.um = s.stack.um;
    // At the dangerous wind q = 1; the same steps as the site's field.
    const double q = sub.um / s.stack.um;
    const double xmu_danger = site::p_factor(q) * sub.xm;
    if (s1.empty() || s1_xmu != xmu_danger) {
      s1.clear();
      s1.reserve(s.x.size());
      for (double x : s.x)
        s1.push_back(x > 0 ? site::s1_factor(x / xmu_danger, s.F, s.stack.H, site::Method::Mrr2017) : 0.0);
      s1_xmu = xmu_danger;
    }
    sub.along.reserve(s.x.size());
    for (std::size_t k = 0; k < s.x.size(); ++k)
      sub.along.push_back(s.x[k] > 0 ? sub.cm * site::r_factor(q) * s1[k] * site::s2_factor(0) : 0.0);
    const double qu = s.u / s.stack.um;
    sub.cmu = site::r_factor(qu) * sub.cm;
    sub.xmu = site::p_factor(qu) * sub.xm;
  }
  return s;
}

}  // namespace km
