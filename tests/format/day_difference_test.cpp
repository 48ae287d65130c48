// Days between a record's day key and today.
#include <gtest/gtest.h>

#include <stdio.h>

#include "civil/civil_date.h"
#include "ruutix/format/day_difference.h"

namespace ruutix {
namespace {

TEST(DayDifferenceTest, CalendarDaysFromTheKey) {
  struct Case {
    const char* note;
    // The key is the first six digits, yymmdd; the last three cases hold no date, and two of them
    // are shorter than a key.
    const char* record;
    int year, month, day;
    // Positive when today is later than the key: 080229 seen on 1 March 2008 gives 1, because that
    // February has 29 days.
    int expected;
  } cases[] = {
      {"same day", "080302<rEt>", 2008, 3, 2, 0},
      {"two days within a month", "080310<rEt>", 2008, 3, 12, 2},
      {"three days", "080302<rEt>", 2008, 3, 5, 3},
      {"one day across a leap February's end", "080229<rEt>", 2008, 3, 1, 1},
      {"two days across a month's end", "080229<rEt>", 2008, 3, 2, 2},
      {"two days across a 30-day month's end", "080429<rEt>", 2008, 5, 1, 2},
      {"one day across a year's end", "071231<rEt>", 2008, 1, 1, 1},
      {"two days across a year's end", "071231<rEt>", 2008, 1, 2, 2},
      {"from the future", "080303<rEt>", 2008, 3, 2, -1},
      {"from the future across a year's end", "080101<rEt>", 2007, 12, 31, -1},
      {"a month old", "080202<rEt>", 2008, 3, 2, 29},
      {"not a date: today's key minus its value, far off counts as 1", "abc", 2008, 3, 2, 1},
      {"not a date: month 13", "081302", 2008, 3, 2, 1},
      {"short record", "08", 2008, 3, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    EXPECT_EQ(c.expected, DayDifference(c.record, c.year, c.month, c.day));
  }
}

// Every record day of 2000 to 2099 seen from a few days around it, the
// dates taken from the civil-date core's day numbers.
TEST(DayDifferenceTest, EveryDayOfTheCentury) {
  // The offsets carry today out of the century at both ends: the first record is also seen from 31
  // December 1999 and the last from 9 February 2100, while the record's two-digit year must still
  // be read as 20yy.
  const int64_t first = civil::DaysFromCivil(2000, 1, 1);
  const int64_t last = civil::DaysFromCivil(2099, 12, 31);
  for (int64_t day = first; day <= last; ++day) {
    const civil::Date date = civil::CivilFromDays(day);
    char record[16];
    // Zero padding keeps the key six digits long: 1 January 2000 gives 000101.
    snprintf(record, sizeof record, "%02d%02d%02d<rEt>", date.year % 100, date.month, date.day);
    for (int offset : {-1, 0, 1, 2, 3, 40}) {
      const civil::Date today = civil::CivilFromDays(day + offset);
      ASSERT_EQ(offset, DayDifference(record, today.year, today.month, today.day))
          << record << " seen on " << today.year << "-" << today.month << "-" << today.day;
    }
  }
}

TEST(DayDifferenceTest, TodayKey) {
  // The expected number is year % 100 * 10000 + month * 100 + day: 80000 + 300 + 2, so the zero
  // that leads the key as text is gone.
  EXPECT_EQ(80302, TodayKey(2008, 3, 2));
  EXPECT_EQ(261231, TodayKey(2026, 12, 31));
}

}  // namespace
}  // namespace ruutix
