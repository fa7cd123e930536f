// The workbook of `karmitas run ... --xlsx` (DIR/results.xlsx): the sheet
// "cases", one row per case (number, name, status, refusal reasons, every
// input and every result as numbers, units in the header row), and the
// sheet "profiles", one row per profile point of each case. The rows of a
// case are made on any thread; the workbook takes them in case order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cases/case_run.h"
#include "documents/workbook.h"

namespace km {

struct WorkbookRows {
  std::vector<WorkbookCell> summary;
  std::vector<std::vector<WorkbookCell>> profiles;
};

// The case's rows; `reasons` are its refusals as standard error shows them.
WorkbookRows workbook_rows(const Case& c, int number, const CaseRun& run);

class BatchWorkbook {
 public:
  BatchWorkbook();
  void add(WorkbookRows rows);  // in case order
  // Writes the file beside a temporary name and renames it over `path`.
  Result<void> write(const std::filesystem::path& path) const;

 private:
  WorkbookSheet cases_;
  WorkbookSheet profiles_;
};

}  // namespace km
