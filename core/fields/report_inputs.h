// The input lines of a report, from the field table: each printed field on
// its own line, in its report order, "label value" with whole fields as
// "%d" and decimal fields as "%1.2f".
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "core/fields/field_row.h"
#include "core/text/report_text.h"

namespace km {

template <class Inputs, std::size_t N>
void put_report_inputs(ReportText& text, const std::array<FieldRow<Inputs>, N>& table, const Inputs& in) {
  static const std::vector<const FieldRow<Inputs>*> printed = [&table] {
    std::vector<const FieldRow<Inputs>*> rows;
    for (const FieldRow<Inputs>& row : table)
      if (row.report_line > 0) rows.push_back(&row);
    std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->report_line < b->report_line; });
    return rows;
  }();
  for (const FieldRow<Inputs>* row : printed) {
    text.put("\n");
    text.put(row->report_label);
    text.print(row->editor == EditorKind::Whole ? "%d" : "%1.2f", {double(row->get(in))});
  }
}

}  // namespace km
