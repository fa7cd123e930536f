#include "cases/case_writer.h"

#include "cases/limits_text.h"

#include <algorithm>

#include "cases/field_value.h"

namespace km {
namespace {

void comment_lines(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    out += "# ";
    out += text.substr(0, end);
    out += '\n';
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

template <class Inputs, std::size_t N>
void table(std::string& out, std::string_view title, const std::array<FieldRow<Inputs>, N>& rows,
           const CaseInputs<Inputs, N>& in) {
  out += '\n';
  out += title;
  out += '\n';
  for (std::size_t k = 0; k < N; ++k) {
    if (!in.given[k]) continue;
    const FieldRow<Inputs>& row = rows[k];
    // A decimal field holds a typed 0 as 1.0e-10; 0 reads back to the same.
    const float value = row.get(in.values);
    const bool typed_zero = row.editor == EditorKind::Decimal && value == 1.0e-10f;
    std::string line = std::string(row.key) + " = " + (typed_zero ? "0" : case_file_number(value));
    line.resize(std::max<std::size_t>(line.size() + 1, 20), ' ');
    line += "# ";
    line += row.meaning;
    if (!row.unit.empty()) {
      line += ", ";
      line += row.unit;
    }
    out += line;
    out += '\n';
  }
}

}  // namespace

std::string case_file_text(const std::optional<EmissionCase>& emission, const std::optional<DispersionCase>& dispersion,
                           std::string_view heading) {
  std::string out;
  comment_lines(out, heading);
  const auto any = [](const auto& given) { return std::find(given.begin(), given.end(), true) != given.end(); };
  if (emission && any(emission->given)) table(out, "[emission]", kEmissionFields, *emission);
  if (dispersion && any(dispersion->given)) table(out, "[dispersion]", kDispersionFields, *dispersion);
  return out;
}

std::string case_template() {
  EmissionCase e;
  EmissionInputs& in = e.values;
  in.topl = 1, in.wid_t = 1, in.tip_gor = 1, in.tip_zlul = 3, in.prom = 2, in.nk = 1, in.metod = 1;
  in.Tag = 1600, in.Bp = 111.1111f, in.Qpn = 22836, in.Vg = 6.58f, in.Np = 0.6f, in.Sp = 0.3f, in.Ap = 10.2f;
  in.ag = 1.0f, in.a = 1.4f, in.a1 = 0.3f, in.Vtr = 0, in.dat = 0.04f, in.r = 10, in.dW = 2.0f;
  in.Dn = 694.4445f, in.Df = 666.6667f, in.nso21 = 0.2f, in.q3 = 0.1f, in.q4 = 0.5f;
  e.given.fill(true);

  DispersionCase d;
  DispersionInputs& di = d.values;
  di.Mno2 = 20, di.Mso2 = 80;
  di.h = 120.1f, di.d = 7.2f, di.w0 = 18.2f, di.u = 6.5f, di.dt = 115.5f, di.vw0 = 6.02f, di.tuh = 140.1f;
  di.alfa = 1.4f, di.a = 140, di.bf = 1, di.hx = 200, di.hy = 25, di.n1 = 10;
  d.given.fill(true);

  return case_file_text(
      e, d,
      "КАРМИТАС case file: every key of both calculations, with the worked examples' values.\n"
      "Run it:   karmitas run FILE.toml [--out DIR] [--json] [--csv] [--png]\n"
      "Open it:  karmitas --case FILE.toml\n"
      "A value is a number; whole-number fields (codes, counts) take no fraction.\n"
      "Mno2 and Mso2 are used only in a file without [emission]: with it, the\n"
      "dispersion takes them from the emission results, as the program does.\n"
      "Many cases in one file: [[case]] entries, each with an optional name = \"...\"\n"
      "and its own [case.emission] and/or [case.dispersion] tables.\n"
      "The documents (--documents) and the JSON may compare the ground-level\n"
      "concentrations with limits of the case's own: remove the # before the\n"
      "[limits] lines at the end (in an entry: [case.limits]).") +
         limits_text(program_limits(), true);
}

}  // namespace km
