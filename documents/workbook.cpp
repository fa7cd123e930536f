/*
 * Streams rows into an .xlsx file without holding them in memory. create opens the book and writes
 * row 0 of each sheet, add_row appends below it, and close assembles the file and reports the
 * outcome. The state shared by these steps is the book pointer, which is null once closed, and a
 * next-row counter per sheet.
 */
#include "documents/workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "core/text/output_date.h"

namespace km {

// `sheets` and `next_row` run in parallel, indexed by the sheet's place in create's list. The
// worksheets belong to `book` and are freed with it, so no row may be added after close.
struct WorkbookWriter::State {
  std::string path;
  lxw_workbook* book = nullptr;
  std::vector<lxw_worksheet*> sheets;
  std::vector<lxw_row_t> next_row;
};

WorkbookWriter::WorkbookWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
WorkbookWriter::WorkbookWriter(WorkbookWriter&&) noexcept = default;
WorkbookWriter& WorkbookWriter::operator=(WorkbookWriter&&) noexcept = default;

// `state_` is null in a moved-from writer and `book` is null after close, so neither closes the
// book a second time.
WorkbookWriter::~WorkbookWriter() {
  if (state_ && state_->book) workbook_close(state_->book);
}

Result<WorkbookWriter> WorkbookWriter::create(const std::string& path, const std::vector<WorkbookSheet>& sheets) {
  auto state = std::make_unique<State>();
  state->path = path;
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // each row goes to the sheet's temporary file as it is written
  state->book = workbook_new_opt(path.c_str(), &options);
  if (state->book == nullptr) return Failure{path + ": cannot make the workbook"};
  // The creation date the file keeps (libxlsxwriter always writes one, and
  // dates its zip entries by it): SOURCE_DATE_EPOCH's when it is set, so that
  // the same run gives the same bytes; else the start of this minute, so that
  // two runs within a minute do.
  lxw_doc_properties properties{};
  const std::optional<std::int64_t> fixed = source_date_seconds(std::getenv("SOURCE_DATE_EPOCH"));
  const std::time_t now = std::time(nullptr);
  // Rounds down to the minute: 1000 s gives 1000 - 40 = 960.
  properties.created = fixed ? static_cast<std::time_t>(*fixed) : now - now % 60;
  workbook_set_properties(state->book, &properties);
  lxw_format* bold = workbook_add_format(state->book);
  format_set_bold(bold);
  for (const WorkbookSheet& sheet : sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(state->book, sheet.name.c_str());
    for (std::size_t c = 0; c < sheet.header.size(); ++c) {
      const auto col = static_cast<lxw_col_t>(c);
      // The width follows the header's length in bytes: 10 give 11, 6 give 7.4, raised to 8, and
      // 50 give 47, cut to 40.
      const double width = std::clamp(static_cast<double>(sheet.header[c].size()) * 0.9 + 2, 8.0, 40.0);
      worksheet_set_column(ws, col, col, width, nullptr);
      worksheet_write_string(ws, 0, col, sheet.header[c].c_str(), bold);
    }
    worksheet_freeze_panes(ws, 1, 0);
    state->sheets.push_back(ws);
    state->next_row.push_back(1);
  }
  return WorkbookWriter(std::move(state));
}

Result<void> WorkbookWriter::add_row(std::size_t sheet, const std::vector<WorkbookCell>& cells) {
  lxw_worksheet* ws = state_->sheets.at(sheet);
  // Rows count from 0 and the header holds row 0, so LXW_ROW_MAX - 1 rows fit below it. The test
  // precedes the increment, so a refused row leaves the counter as it was.
  if (state_->next_row[sheet] >= LXW_ROW_MAX)
    return Failure{state_->path + ": more rows than a sheet holds (" + std::to_string(LXW_ROW_MAX) + ")"};
  const lxw_row_t row = state_->next_row[sheet]++;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const auto col = static_cast<lxw_col_t>(c);
    // An empty cell matches neither branch: nothing is written, but its column is still counted.
    if (const double* number = std::get_if<double>(&cells[c]))
      worksheet_write_number(ws, row, col, *number, nullptr);
    else if (const std::string* text = std::get_if<std::string>(&cells[c]))
      worksheet_write_string(ws, row, col, text->c_str(), nullptr);
  }
  return {};
}

Result<void> WorkbookWriter::close() {
  const lxw_error error = workbook_close(state_->book);
  // workbook_close frees the book even when it fails, so the pointer is cleared before the error
  // is looked at; otherwise the destructor would close it again.
  state_->book = nullptr;
  if (error != LXW_NO_ERROR) return Failure{state_->path + ": cannot write the workbook: " + lxw_strerror(error)};
  return {};
}

}  // namespace km
