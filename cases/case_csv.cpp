/*
 * Writes the along and across profiles side by side as CSV text, one row per index.
 */
#include "cases/case_csv.h"

#include <charconv>

#include "core/results/result_rows.h"

namespace km {
namespace {

// Without a precision, to_chars gives the shortest text that reads back to the same float,
// whatever the locale.
void put(std::string& out, float value) {
  char buffer[32];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace

// x sets the row count, so the other five vectors must be at least as long.
std::string profiles_csv(const DispersionResults& res) {
  std::string out = "x,Cx,Cxu,y,Cy,Cyu\n";
  for (std::size_t i = 0; i < res.x.size(); ++i) {
    put(out, res.x[i]);
    out += ',';
    put(out, profile_mg(res.cx[i]));
    out += ',';
    put(out, profile_mg(res.cxu[i]));
    out += ',';
    put(out, res.y[i]);
    out += ',';
    put(out, profile_mg(res.cy[i]));
    out += ',';
    put(out, profile_mg(res.cyu[i]));
    out += '\n';
  }
  return out;
}

}  // namespace km
