// Report records: line feeds stored as CR LF, "%W.Pf" and "%d" written as
// fprintf writes them, a value wider than its field widening the line.
#include <gtest/gtest.h>

#include "core/text/report_text.h"

namespace km {
namespace {

TEST(ReportText, RecordsAsFprintfWritesThem) {
  ReportText text;
  text.put("\n\tA\n\n");
  text.print("\n1. x :%5.2f|%1.3f|%d|%.1f", {3.14159, -0.0004, 19, 2.25});
  text.print("\n%5.2f%%", {123456.789});
  text.print("no values", {});
  EXPECT_EQ(text.take(), "\r\n\tA\r\n\r\n\r\n1. x : 3.14|-0.000|19|2.2\r\n123456.79%no values");
}

}  // namespace
}  // namespace km
