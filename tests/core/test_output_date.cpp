// SOURCE_DATE_EPOCH read strictly, its UTC date and the texts outputs print.
#include <gtest/gtest.h>

#include "core/text/output_date.h"

namespace km {
namespace {

TEST(OutputDate, SecondsToTheUtcDateAndItsTexts) {
  struct Case {
    std::int64_t seconds;
    const char *day, *day_and_time, *iso_instant;
  };
  // The cases take both ends of the accepted range, 0 and the last second of 9999, and a leap day
  // in a century year (2000) and in an ordinary leap year (2024). 1709251199 is 23:59:59, and its
  // day-and-time text must say 23:59: seconds are cut off, not rounded up into the next day.
  for (const Case& c : {Case{0, "01.01.1970", "01.01.1970 00:00", "1970-01-01T00:00:00Z"},
                        Case{951782400, "29.02.2000", "29.02.2000 00:00", "2000-02-29T00:00:00Z"},
                        Case{1709251199, "29.02.2024", "29.02.2024 23:59", "2024-02-29T23:59:59Z"},
                        Case{1798156800 + 9 * 3600 + 40 * 60, "25.12.2026", "25.12.2026 09:40", "2026-12-25T09:40:00Z"},
                        Case{253402300799, "31.12.9999", "31.12.9999 23:59", "9999-12-31T23:59:59Z"}}) {
    const OutputDate d = utc_date(c.seconds);
    EXPECT_EQ(day_text(d), c.day) << c.seconds;
    EXPECT_EQ(day_and_time_text(d), c.day_and_time) << c.seconds;
    EXPECT_EQ(iso_instant_text(d), c.iso_instant) << c.seconds;
  }
  EXPECT_EQ(iso_day_text(utc_date(1798156800)), "2026-12-25");
}

TEST(OutputDate, OnlyDecimalSecondsUpToTheYear9999AreAnEpoch) {
  EXPECT_EQ(source_date_seconds("1798156800"), 1798156800);
  EXPECT_EQ(source_date_seconds("0"), 0);
  EXPECT_EQ(source_date_seconds("253402300799"), 253402300799);
  // 253402300800 is one second past the last accepted value. The last string does not fit in 64
  // bits, so an overflow must be refused, not wrapped or clamped.
  for (const char* bad : {"", "-1", "12a", " 12", "1.5", "253402300800", "99999999999999999999999"})
    EXPECT_FALSE(source_date_seconds(bad)) << bad;
  // std::getenv returns null for an unset variable, so null must count as no epoch.
  EXPECT_FALSE(source_date_seconds(nullptr));
}

}  // namespace
}  // namespace km
