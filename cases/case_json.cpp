#include "cases/case_json.h"

#include <nlohmann/json.hpp>

#include "core/results/result_rows.h"

namespace km {
namespace {

// Numbers are the 32-bit values the program holds, written with the fewest
// digits that read back to the same 32-bit value.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                  float>;

template <class Inputs, std::size_t N>
Json inputs_json(const std::array<FieldRow<Inputs>, N>& rows, const Inputs& in) {
  Json out = Json::object();
  for (const FieldRow<Inputs>& row : rows) {
    if (row.editor == EditorKind::Whole)
      out[std::string(row.key)] = static_cast<std::int64_t>(row.get(in));
    else
      out[std::string(row.key)] = row.get(in);
  }
  return out;
}

Json quantity(float value, std::string_view unit) {
  Json q = Json::object();
  q["value"] = value;
  q["unit"] = unit;
  return q;
}

template <class Results, std::size_t N>
Json results_json(const std::array<ResultRow<Results>, N>& rows, const Results& res) {
  Json out = Json::object();
  for (const ResultRow<Results>& row : rows) out[std::string(row.key)] = quantity(res.*row.member, row.unit);
  return out;
}

template <class Results, std::size_t N>
Json results_values(const std::array<ResultRow<Results>, N>& rows, const Results& res) {
  Json out = Json::object();
  for (const ResultRow<Results>& row : rows) out[std::string(row.key)] = res.*row.member;
  return out;
}

Json refusal_json(const Refusal& r) {
  Json out = Json::object();
  out["key"] = r.key;
  out["reason"] = r.reason;
  return out;
}

const Refusal* refusal_of(const CaseRun& run, std::string_view calculation) {
  for (const Refusal& r : run.refusals)
    if (r.calculation == calculation) return &r;
  return nullptr;
}

Json emission_json(const CaseRun& run, const Limits& limits) {
  Json out = Json::object();
  out["inputs"] = inputs_json(kEmissionFields, *run.emission_inputs);
  if (!run.emission) {
    out["refused"] = refusal_json(*refusal_of(run, "emission"));
    return out;
  }
  const EmissionResults& res = *run.emission;
  out["method"] = res.metod == 1 ? "VTI" : "Richter";
  out["results"] = results_json(kEmissionResultRows, res);
  out["coefficients"] =
      res.metod == 1 ? results_values(kVtiCoefficientRows, res.vti) : results_values(kRichterCoefficientRows, res.richter);
  const GroundLevel& gl = res.ground;
  Json ground = Json::object();
  Json shares = Json::object();
  for (std::size_t k = 0; k < kSubstanceCount; ++k) {
    const Substance& row = kSubstances[k];
    Json g = quantity(gl.*row.ground, "mg/m³");
    g["limit"] = limits.values[k];
    g["over_limit"] = gl.*row.ground > limits.values[k];
    ground[std::string(row.key)] = std::move(g);
    shares[std::string(row.key)] = gl.Ci[k];
  }
  out["ground_level"] = std::move(ground);
  out["limits"] = limits.from_case ? "case file" : "program";
  out["dilution"] = gl.g;
  out["toxicity_percent"] = std::move(shares);
  return out;
}


Json column(const std::vector<float>& values, bool tenfold) {
  Json out = Json::array();
  out.get_ref<Json::array_t&>().reserve(values.size());
  for (float v : values) out.push_back(tenfold ? profile_mg(v) : v);
  return out;
}

Json dispersion_json(const CaseRun& run, bool rates_from_emission) {
  Json out = Json::object();
  if (!run.dispersion_inputs) {
    out["refused"] = refusal_json(*refusal_of(run, "dispersion"));
    return out;
  }
  out["inputs"] = inputs_json(kDispersionFields, *run.dispersion_inputs);
  out["rates_from_emission"] = rates_from_emission;
  if (!run.dispersion) {
    out["refused"] = refusal_json(*refusal_of(run, "dispersion"));
    return out;
  }
  const DispersionResults& res = *run.dispersion;
  out["results"] = results_json(kDispersionResultRows, res);
  Json along = Json::object();
  along["x"] = column(res.x, false);
  along["Cx"] = column(res.cx, true);
  along["Cxu"] = column(res.cxu, true);
  Json across = Json::object();
  across["y"] = column(res.y, false);
  across["Cy"] = column(res.cy, true);
  across["Cyu"] = column(res.cyu, true);
  Json profiles = Json::object();
  profiles["along"] = std::move(along);
  profiles["across"] = std::move(across);
  out["profiles"] = std::move(profiles);
  return out;
}

}  // namespace

std::string case_json_line(const Case& c, int number, const CaseRun& run) {
  Json out = Json::object();
  out["case"] = number;
  out["name"] = c.name;
  out["refused"] = !run.refusals.empty();
  if (c.emission) out["emission"] = emission_json(run, c.limits.value_or(program_limits()));
  if (c.dispersion) out["dispersion"] = dispersion_json(run, c.emission.has_value());
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace km
