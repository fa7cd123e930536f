// A workbook (.xlsx, libxlsxwriter) of plain sheets: a bold header row,
// then rows of numbers (stored as numbers) and texts.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "core/result.h"

namespace km {

using WorkbookCell = std::variant<std::monostate, double, std::string>;  // empty, number, text

struct WorkbookSheet {
  std::string name;
  std::vector<std::string> header;
  std::vector<std::vector<WorkbookCell>> rows;
};

Result<void> write_workbook(const std::string& path, const std::vector<WorkbookSheet>& sheets);

}  // namespace km
