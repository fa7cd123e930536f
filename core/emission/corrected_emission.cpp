#include "core/emission/corrected_emission.h"

namespace km {
namespace {

// A substance's flue-gas (mg/m³) and ground-level (mg/m³) concentrations
// from its rate, as the method gives them for every substance.
double flue_gas_mg(double M, const EmissionInputs& in) {
  const double Bp = in.Bp, Vg = in.Vg, nk = in.nk;
  return M / (Bp * Vg * nk) * 1000;
}
double ground_mg(double M, const EmissionInputs& in, const EmissionResults& res) {
  const double g = res.ground.g, nk = in.nk;
  return M * g / nk;
}

}  // namespace

CorrectedEmission corrected_emission(const EmissionInputs& in, const EmissionResults& res,
                                     const EmissionOptions& options) {
  CorrectedEmission c;
  // The substances the corrections leave alone keep the 1990 values.
  for (std::size_t k = 0; k < kSubstanceCount; ++k) {
    const Substance& s = kSubstances[k];
    c.rate[k] = res.*s.emission;
    c.flue_gas[k] = static_cast<double>(res.*s.flue_gas) * 1000;
    c.ground[k] = res.ground.*s.ground;
  }
  // Cco is a yield in g per kg of fuel; Bp in kg/s makes the rate g/s.
  const double Cco = res.Cco, Bp = in.Bp, q4 = in.q4, nk = in.nk;
  const double Mco = Cco * Bp * (1 - q4 / 100) * nk;
  c.rate[kCarbonMonoxide] = Mco;
  c.flue_gas[kCarbonMonoxide] = flue_gas_mg(Mco, in);
  c.ground[kCarbonMonoxide] = ground_mg(Mco, in, res);
  // Vanadium comes with fuel oil only; the 1990 shares took a fixed 1e-7 mg/m³.
  c.vanadium_formed = in.topl == kLiquidFuel;
  const double Mv2o5 = c.vanadium_formed ? static_cast<double>(res.Mv2o5) : 0.0;
  c.rate[kVanadiumPentoxide] = Mv2o5;
  c.flue_gas[kVanadiumPentoxide] = c.vanadium_formed ? c.flue_gas[kVanadiumPentoxide] : 0.0;
  c.ground[kVanadiumPentoxide] = ground_mg(Mv2o5, in, res);

  const double Mno2 = res.Mno2;
  c.oxide_rate[kNitrogenDioxide] = options.nox_to_no2 * Mno2;
  c.oxide_rate[kNitrogenMonoxide] = options.nox_to_no * Mno2;
  for (std::size_t k = 0; k < kNitrogenOxides.size(); ++k) {
    c.oxide_flue_gas[k] = flue_gas_mg(c.oxide_rate[k], in);
    c.oxide_ground[k] = ground_mg(c.oxide_rate[k], in, res);
  }
  return c;
}

std::vector<CorrectedSubstance> corrected_substances(const CorrectedEmission& c, const SubstanceLimits& limits) {
  std::vector<CorrectedSubstance> rows;
  const auto substance = [&](std::size_t k, std::optional<double> limit) {
    const Substance& s = kSubstances[k];
    rows.push_back({s.emission_key, s.name, s.colour, c.rate[k], c.flue_gas[k], c.ground[k], limit, 0});
  };
  substance(kNitrogenOxidesTotal, std::nullopt);
  for (std::size_t o = 0; o < kNitrogenOxides.size(); ++o) {
    const NitrogenOxide& n = kNitrogenOxides[o];
    rows.push_back({n.key, n.name, n.colour, c.oxide_rate[o], c.oxide_flue_gas[o], c.oxide_ground[o],
                    static_cast<double>(limits.nitrogen_oxides[o]), 0});
  }
  for (std::size_t k = kSulphurOxides; k < kSubstanceCount; ++k) substance(k, limits.values[k]);
  double sum = 0;
  for (const CorrectedSubstance& r : rows)
    if (r.limit) sum += r.ground / *r.limit;
  for (CorrectedSubstance& r : rows)
    if (r.limit && sum > 0) r.toxicity_percent = r.ground / *r.limit * 100 / sum;
  return rows;
}

double tonnes_per_year(double grams_per_second, double hours) { return grams_per_second * 3600 * hours / 1e6; }

}  // namespace km
