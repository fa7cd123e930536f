// The workbook of `karmitas run ... --xlsx` (DIR/results.xlsx): the sheet
// "cases", one row per case (number, name, status, refusal reasons, every
// input and every result as numbers, units in the header row; the values
// the documents use beside the JSON's), and the sheet "profiles", one row
// per profile point of each case. Numbers as typed: the shortest decimal
// that gives the stored float back, a typed 0 as 0. The rows of a
// case are made on any thread; the workbook takes them in case order.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cases/case_run.h"
#include "documents/workbook.h"

namespace km {

struct WorkbookRows {
  std::vector<WorkbookCell> summary;
  int number = 0;
  std::string name;
  std::vector<std::array<float, 6>> profile;       // x, Cx, Cxu, y, Cy, Cyu (mg/m³) of each point
  std::vector<std::array<double, 3>> mrr_profile;  // NO2, NO, SO2 by МРР-2017 along the axis (mg/m³) at each x
};

// The case's rows; `reasons` are its refusals as standard error shows them.
WorkbookRows workbook_rows(const Case& c, int number, const CaseRun& run);

// Written as the rows come, under a temporary name beside `path` that the
// complete file takes at the end.
class BatchWorkbook {
 public:
  explicit BatchWorkbook(std::filesystem::path path);
  void add(const WorkbookRows& rows);  // in case order
  // Finishes the file and gives it its name; the first failure of any step.
  Result<void> finish();

 private:
  std::filesystem::path path_, temporary_;
  std::optional<WorkbookWriter> writer_;
  std::optional<Failure> failure_;
};

}  // namespace km
