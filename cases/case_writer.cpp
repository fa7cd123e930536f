#include "cases/case_writer.h"

#include <algorithm>

#include "cases/field_value.h"
#include "cases/worked_examples.h"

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
  const EmissionCase& e = worked_examples().emission;
  const DispersionCase& d = worked_examples().dispersion;

  return case_file_text(
      e, d,
      "КАРМИТАС case file: every key of both calculations, with the worked examples' values.\n"
      "Run it:   karmitas run FILE.toml [--out DIR] [--json] [--csv] [--png]\n"
      "Open it:  karmitas --case FILE.toml\n"
      "A value is a number; whole-number fields (codes, counts) take no fraction.\n"
      "Mno2 and Mso2 are used only in a file without [emission]: with it, the\n"
      "dispersion takes them from the emission results, as the program does.\n"
      "Many cases in one file: [[case]] entries, each with an optional name = \"...\"\n"
      "and its own [case.emission] and/or [case.dispersion] tables.");
}

}  // namespace km
