// A workbook (.xlsx, libxlsxwriter) of plain sheets written row by row as
// the rows come (each sheet's rows in order; little memory however many):
// a bold header row per sheet, then rows of numbers (stored as numbers) and
// texts.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/result.h"

namespace km {

using WorkbookCell = std::variant<std::monostate, double, std::string>;  // empty, number, text

struct WorkbookSheet {
  std::string name;
  std::vector<std::string> header;
};

class WorkbookWriter {
 public:
  // Starts the file at `path` with `sheets` and their header rows.
  static Result<WorkbookWriter> create(const std::string& path, const std::vector<WorkbookSheet>& sheets);
  WorkbookWriter(WorkbookWriter&&) noexcept;
  WorkbookWriter& operator=(WorkbookWriter&&) noexcept;
  ~WorkbookWriter();  // a workbook not closed is closed here, its result unseen

  // The next row of sheet `sheet` (0, 1, ... as given to create); a sheet
  // holds at most 1,048,576 rows.
  Result<void> add_row(std::size_t sheet, const std::vector<WorkbookCell>& cells);
  // Finishes the file.
  Result<void> close();

 private:
  struct State;
  explicit WorkbookWriter(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace km
