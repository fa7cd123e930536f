#include "documents/workbook.h"

#include <xlsxwriter.h>

#include <algorithm>

namespace km {

Result<void> write_workbook(const std::string& path, const std::vector<WorkbookSheet>& sheets) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // rows go to the file as they are written
  options.tmpdir = nullptr;
  options.use_zip64 = LXW_FALSE;
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  if (book == nullptr) return Failure{path + ": cannot make the workbook"};
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  for (const WorkbookSheet& sheet : sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(book, sheet.name.c_str());
    for (std::size_t c = 0; c < sheet.header.size(); ++c) {
      worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), sheet.header[c].c_str(), bold);
      const double width = std::clamp(static_cast<double>(sheet.header[c].size()) * 0.9 + 2, 8.0, 40.0);
      worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr);
    }
    worksheet_freeze_panes(ws, 1, 0);
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
      const auto row = static_cast<lxw_row_t>(r + 1);
      for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        const WorkbookCell& cell = sheet.rows[r][c];
        if (const double* number = std::get_if<double>(&cell))
          worksheet_write_number(ws, row, col, *number, nullptr);
        else if (const std::string* text = std::get_if<std::string>(&cell))
          worksheet_write_string(ws, row, col, text->c_str(), nullptr);
      }
    }
  }
  const lxw_error error = workbook_close(book);
  if (error != LXW_NO_ERROR) return Failure{path + ": cannot write the workbook: " + lxw_strerror(error)};
  return {};
}

}  // namespace km
