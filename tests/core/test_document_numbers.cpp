// How the documents write numbers, units and codes.
#include <gtest/gtest.h>

#include "core/documents/document_parts.h"
#include "core/documents/html_document.h"
#include "core/emission/emission_fields.h"

namespace km {
namespace {

// Five digits limit the decimals, not the whole part: 123456.7 prints as 123457, where printf's
// %.5g would give 1.2346e+05. An exponent is expected for the very small cases such as 8.5e-9,
// while 0.00026274 stays in plain decimals.
TEST(DocumentNumbers, FiveSignificantDigitsWithoutTrailingZeros) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{278.15942, "278.16"},
               {22836, "22836"},
               {3082.7893, "3082.8"},
               {0.0232244898, "0.023224"},
               {0.5, "0.5"},
               {1, "1"},
               {0, "0"},
               {0.00026274, "0.00026274"},
               {8.5e-9, "8.5e-09"},
               {1e-7, "1e-07"},
               {-0.25, "-0.25"},
               {123456.7, "123457"}};
  for (const auto& c : cases) EXPECT_EQ(document_number(c.value), c.text) << c.value;
}

TEST(DocumentNumbers, InputsAsTypedAndCodesByName) {
  // The argument is a float, which holds 111.1111 only to within about 4e-6, so the text has to
  // stop at the digits a float can carry.
  EXPECT_EQ(input_number(111.1111f), "111.1111");
  EXPECT_EQ(input_number(1.0e-10f), "0") << "a typed 0 as the form shows it";
  // The lookup's result is dereferenced at once, so the keys used in this test must stay in the
  // field table.
  const EmissionField& fuel = *emission_field("topl");
  EXPECT_EQ(input_text(3, fuel.editor, fuel.choices, fuel.other_choice), "3 — газообразное");
  const EmissionField& method = *emission_field("metod");
  EXPECT_EQ(input_text(1, method.editor, method.choices, method.other_choice), "1 — ВТИ");
  EXPECT_EQ(input_text(7, method.editor, method.choices, method.other_choice), "7 — Рихтера Л.А.");
  const EmissionField& boilers = *emission_field("nk");
  // The number stands alone for this field, with no dash and no name after it.
  EXPECT_EQ(input_text(2, boilers.editor, boilers.choices, boilers.other_choice), "2");
  EXPECT_EQ(unit_ru("kg/s"), "кг/с");
  EXPECT_EQ(unit_ru("°C"), "°C");
  EXPECT_EQ(meaning_words(fuel.meaning), "вид топлива");
}

TEST(DocumentNumbers, AnOptionalKeyNotGivenHasNoUnit) {
  EmissionOptions given;
  given.hours = 8000;
  for (const EmissionOptions& options : {EmissionOptions{}, given}) {
    for (const std::vector<std::string>& row : option_rows(options)) {
      if (row[0] != "hours") continue;
      EXPECT_EQ(row[2], options.hours ? "8000" : "не задано");
      // The unit depends on the value being there, so that an unset row does not read as "не
      // задано ч".
      EXPECT_EQ(row[3], options.hours ? "ч" : "");
    }
  }
}

TEST(DocumentHtml, TextIsEscaped) {
  Document d;
  d.title = "A & B";
  d.blocks.push_back(Paragraph{"<script>", false});
  const std::string html = html_document(d);
  EXPECT_NE(html.find("A &amp; B"), std::string::npos);
  EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
  // This also requires the page's own markup to hold no plain script tag, since the whole output
  // is searched.
  EXPECT_EQ(html.find("<script>"), std::string::npos);
}

}  // namespace
}  // namespace km
