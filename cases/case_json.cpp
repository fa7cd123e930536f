/*
 * Writes one case with its results as a JSON object appended to the caller's string.
 * append_case_json_line opens the object and calls emission_json and dispersion_json for the
 * calculations the case asks for; each writes its inputs and then either its results or the reason
 * they are missing. After the results, corrected_json and mrr_json add figures worked out from the
 * same run by the models the documents use. The keys come out in the order of the calls, so that
 * order is the layout, and each begin() needs its end() on each way out.
 */
#include "cases/case_json.h"

#include "cases/json_text.h"
#include "core/documents/stack_by_site_model.h"
#include "core/results/result_rows.h"

namespace km {
namespace {

// Streams one case's object: no document tree. Numbers are the 32-bit values
// the program holds, written with the fewest digits that read back to the
// same 32-bit value, in the form nlohmann::json gives them ("1.0", "1e-05"):
// see json_float.h. Keys are those of the program's tables.
class CaseJsonWriter {
 public:
  explicit CaseJsonWriter(std::string& line) : out_(line) {}

  // Within an object each key() is followed by one value or by one begin() and end() pair.
  void key(std::string_view k) { out_.key(k); }
  void text(std::string_view s) { out_.text(s); }
  void boolean(bool b) { out_.boolean(b); }
  void whole(std::int64_t v) { out_.whole(v); }
  void number(float v) { out_.number(v); }
  void begin() { out_.begin(); }
  void end() { out_.end(); }
  void finish() { out_.finish(); }

  // The table gives the keys and their order. A field edited as a whole number is written as an
  // integer, 2 and not 2.0, and a fraction in it would be cut off.
  template <class Inputs, std::size_t N>
  void inputs(const std::array<FieldRow<Inputs>, N>& rows, const Inputs& in) {
    begin();
    for (const FieldRow<Inputs>& row : rows) {
      key(row.key);
      if (row.editor == EditorKind::Whole)
        whole(static_cast<std::int64_t>(row.get(in)));
      else
        number(row.get(in));
    }
    end();
  }

  // Writes into an object the caller has opened and does not close it, so that emission_json can
  // put the limit beside the value and unit.
  void quantity_fields(float value, std::string_view unit) {
    key("value");
    number(value);
    key("unit");
    text(unit);
  }

  // Each row ties a key and a unit to a member of the results through a member pointer, so a new
  // row in the table appears here without a change.
  template <class Results, std::size_t N>
  void results(const std::array<ResultRow<Results>, N>& rows, const Results& res) {
    begin();
    for (const ResultRow<Results>& row : rows) {
      key(row.key);
      begin();
      quantity_fields(res.*row.member, row.unit);
      end();
    }
    end();
  }

  // Like results(), but with bare numbers in place of value and unit objects.
  template <class Coefficients, std::size_t N>
  void coefficients(const std::array<ResultRow<Coefficients>, N>& rows, const Coefficients& c) {
    begin();
    for (const ResultRow<Coefficients>& row : rows) {
      key(row.key);
      number(c.*row.member);
    }
    end();
  }

  // Adds "refused" as an object with key and reason to the calculation's open object. The
  // "refused" of the whole case is a boolean instead, so readers must tell the two levels apart.
  void refusal(const Refusal& r) {
    key("refused");
    begin();
    key("key");
    text(r.key);
    key("reason");
    text(r.reason);
    end();
  }

  // to_float is applied to each value as it is written, so no converted copy of the column is
  // made.
  template <class Values, class ToFloat>
  void column(std::string_view name, const Values& values, ToFloat to_float) {
    key(name);
    out_.numbers(values, to_float);
  }
  // The choice made once for the column, not at each value.
  void column(std::string_view name, const std::vector<float>& values, bool tenfold) {
    if (tenfold)
      column(name, values, [](float v) { return profile_mg(v); });
    else
      column(name, values, [](float v) { return v; });
  }

 private:
  JsonText out_;
};

// Call it only for a calculation without results: front() needs at least one refusal. The
// reference points into `run`.
const Refusal& refusal_of(const CaseRun& run, std::string_view calculation) {
  for (const Refusal& r : run.refusals)
    if (r.calculation == calculation) return r;
  return run.refusals.front();  // not reached: a calculation without results has its refusal
}

// The values the documents use (core/emission/corrected_emission.h), under
// "corrected": rates, t/year, flue-gas and ground-level concentrations
// against the case's limits, the toxicity shares of those.
void corrected_json(CaseJsonWriter& out, const EmissionInputs& in, const EmissionResults& res,
                    const SubstanceLimits& limits, const EmissionOptions& options) {
  const CorrectedEmission c = corrected_emission(in, res, options);
  out.key("corrected");
  out.begin();
  out.key("nox_to_no2");
  out.number(static_cast<float>(options.nox_to_no2));
  out.key("nox_to_no");
  out.number(static_cast<float>(options.nox_to_no));
  // Without operating hours there is no yearly amount, so both "hours" here and "tonnes_per_year"
  // in each substance are left out and not written as zero.
  if (options.hours) {
    out.key("hours");
    out.number(static_cast<float>(*options.hours));
  }
  out.key("vanadium_formed");
  out.boolean(c.vanadium_formed);
  std::vector<CorrectedSubstance> rows = corrected_substances(c, limits);
  out.key("substances");
  out.begin();
  for (const CorrectedSubstance& row : rows) {
    out.key(row.key);
    out.begin();
    const auto value = [&](std::string_view name, double v) {
      out.key(name);
      out.number(static_cast<float>(v));
    };
    value("rate", row.rate);
    if (options.hours) value("tonnes_per_year", tonnes_per_year(row.rate, *options.hours));
    value("flue_gas", row.flue_gas);
    // A substance without a limit has no ground-level figure either: the whole group from
    // "ground_level" to "toxicity_percent" is missing for it.
    if (row.limit) {
      value("ground_level", row.ground);
      value("limit", *row.limit);
      out.key("over_limit");
      // A concentration equal to its limit is not over it. The stored values are compared, not the
      // 32-bit ones written above.
      out.boolean(row.ground > *row.limit);
      value("toxicity_percent", row.toxicity_percent);
    }
    out.end();
  }
  out.end();
  out.end();
}

void emission_json(CaseJsonWriter& out, const CaseRun& run, const SubstanceLimits& limits,
                   const EmissionOptions& options) {
  out.begin();
  out.key("inputs");
  // The inputs are read without a test, so a case that asks for the emission must come with
  // emission_inputs even when the calculation was refused.
  out.inputs(kEmissionFields, *run.emission_inputs);
  if (!run.emission) {
    out.refusal(refusal_of(run, "emission"));
    out.end();
    return;
  }
  const EmissionResults& res = *run.emission;
  out.key("method");
  // Any method number but 1 is written as Richter; the coefficients below are chosen by the same
  // test, so the name and the table agree.
  out.text(res.metod == 1 ? "VTI" : "Richter");
  out.key("results");
  out.results(kEmissionResultRows, res);
  out.key("coefficients");
  if (res.metod == 1)
    out.coefficients(kVtiCoefficientRows, res.vti);
  else
    out.coefficients(kRichterCoefficientRows, res.richter);
  const GroundLevel& gl = res.ground;
  out.key("ground_level");
  out.begin();
  // kSubstances, limits.values and gl.Ci share one order of substances, and k picks the same one
  // in each. Reordering one of them alone would put limits and shares under wrong keys.
  for (std::size_t k = 0; k < kSubstanceCount; ++k) {
    const Substance& row = kSubstances[k];
    out.key(row.key);
    out.begin();
    out.quantity_fields(gl.*row.ground, "mg/m³");
    out.key("limit");
    out.number(limits.values[k]);
    out.key("over_limit");
    out.boolean(gl.*row.ground > limits.values[k]);
    out.end();
  }
  out.end();
  out.key("limits");
  // Tells whether the limits used above came with the case or are the program's defaults.
  out.text(limits.from_case ? "case file" : "program");
  out.key("dilution");
  out.number(gl.g);
  out.key("toxicity_percent");
  out.begin();
  for (std::size_t k = 0; k < kSubstanceCount; ++k) {
    out.key(kSubstances[k].key);
    out.number(gl.Ci[k]);
  }
  out.end();
  // Comes in addition to the figures above, which stay as the program calculated them.
  corrected_json(out, *run.emission_inputs, res, limits, options);
  out.end();
}

// The stack by МРР-2017 (core/documents/stack_by_site_model.h), under "mrr2017".
void mrr_json(CaseJsonWriter& out, const DispersionInputs& in, const DispersionResults& res,
              const SubstanceLimits& limits, const EmissionOptions& options) {
  const StackBySiteModel m = stack_by_site_model(in, res.x, limits, options);
  const auto value = [&](std::string_view name, double v) {
    out.key(name);
    out.number(static_cast<float>(v));
  };
  out.key("mrr2017");
  out.begin();
  value("V1", m.stack.V1);
  out.key("hot");
  out.boolean(m.stack.hot);
  value("um", m.stack.um);
  out.key("substances");
  out.begin();
  for (const StackSubstance& sub : m.substances) {
    // The substances are keyed by their code here, unlike under "corrected", where row.key is
    // used.
    out.key(sub.code);
    out.begin();
    value("M", sub.M);
    value("cm", sub.cm);
    value("xm", sub.xm);
    value("um", sub.um);
    value("cmu", sub.cmu);
    value("xmu", sub.xmu);
    value("limit", sub.pdk);
    out.key("over_limit");
    // Judged by cm alone; cmu does not enter.
    out.boolean(sub.cm > sub.pdk);
    out.column("along", sub.along, [](double v) { return static_cast<float>(v); });
    out.end();
  }
  out.end();
  out.end();
}

void dispersion_json(CaseJsonWriter& out, const CaseRun& run, bool rates_from_emission, const SubstanceLimits& limits,
                     const EmissionOptions& options) {
  out.begin();
  // There are two ways to be refused. Without inputs the object holds the refusal alone; with
  // inputs but no results it holds the inputs, rates_from_emission and then the refusal.
  if (!run.dispersion_inputs) {
    out.refusal(refusal_of(run, "dispersion"));
    out.end();
    return;
  }
  out.key("inputs");
  out.inputs(kDispersionFields, *run.dispersion_inputs);
  out.key("rates_from_emission");
  out.boolean(rates_from_emission);
  if (!run.dispersion) {
    out.refusal(refusal_of(run, "dispersion"));
    out.end();
    return;
  }
  const DispersionResults& res = *run.dispersion;
  out.key("results");
  out.results(kDispersionResultRows, res);
  out.key("profiles");
  out.begin();
  out.key("along");
  out.begin();
  // The distances are written as stored, while the concentrations pass through profile_mg. Values
  // at the same index of x, Cx and Cxu belong to one point, and likewise across.
  out.column("x", res.x, false);
  out.column("Cx", res.cx, true);
  out.column("Cxu", res.cxu, true);
  out.end();
  out.key("across");
  out.begin();
  out.column("y", res.y, false);
  out.column("Cy", res.cy, true);
  out.column("Cyu", res.cyu, true);
  out.end();
  out.end();
  mrr_json(out, *run.dispersion_inputs, res, limits, options);
  out.end();
}

}  // namespace

// Appends to what `line` already holds, so a caller can gather many cases in one string. A
// calculation the case does not ask for has no key at all, which differs from one that was
// refused.
void append_case_json_line(std::string& line, const Case& c, int number, const CaseRun& run) {
  CaseJsonWriter out(line);
  out.begin();
  out.key("case");
  out.whole(number);
  out.key("name");
  out.text(c.name);
  out.key("refused");
  // True as soon as one calculation was refused, even if the other has results.
  out.boolean(!run.refusals.empty());
  if (c.emission) {
    out.key("emission");
    // A case without limits of its own is judged by the program's; the dispersion below falls back
    // in the same way.
    emission_json(out, run, c.limits.value_or(program_limits()), c.emission_options);
  }
  if (c.dispersion) {
    out.key("dispersion");
    // The rates count as taken from the emission whenever the case has an emission calculation,
    // whether or not it succeeded.
    dispersion_json(out, run, c.emission.has_value(), c.limits.value_or(program_limits()), c.emission_options);
  }
  out.end();
  // Called once, after the outermost object is closed.
  out.finish();
}

std::string case_json_line(const Case& c, int number, const CaseRun& run) {
  std::string line;
  append_case_json_line(line, c, number, run);
  return line;
}

}  // namespace km
