// The civil-date core: hand-checked dates both ways with their weekdays,
// leap years and month lengths, then a walk over every day of years -2000
// to 12000: each day number gives a date that converts back to it, the
// next day number gives the next date, and the weekday advances by one.
#include <gtest/gtest.h>

#include "civil/civil_date.h"

namespace civil {
namespace {

TEST(CivilDateTest, KnownDates) {
  struct Case {
    int32_t year;
    int month, day;
    int64_t days;
    int weekday;
    const char* note;
  };
  const Case cases[] = {
      {1970, 1, 1, 0, 4, "day 0, a Thursday"},
      {1969, 12, 31, -1, 3, "the day before"},
      {2000, 1, 1, 10957, 6, ""},
      {2000, 2, 29, 11016, 2, "leap day of a year divisible by 400"},
      {2100, 3, 1, 47541, 1, "after February of a common century year"},
      {1600, 2, 29, -135081, 2, ""},
      {1899, 12, 30, -25569, 6, "day 0 of the spreadsheet serial numbers"},
      {1900, 1, 1, -25567, 1, ""},
      {2024, 3, 31, 19813, 0, "a Sunday"},
      {1, 1, 1, -719162, 1, "1 January of year 1, a Monday"},
      {0, 3, 1, -719468, 3, "year 0, before the first era boundary"},
      {9999, 12, 31, 2932896, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.note);
    EXPECT_EQ(c.days, DaysFromCivil(c.year, c.month, c.day));
    Date date = CivilFromDays(c.days);
    EXPECT_EQ(c.year, date.year);
    EXPECT_EQ(c.month, date.month);
    EXPECT_EQ(c.day, date.day);
    EXPECT_EQ(c.weekday, WeekdayFromDays(c.days));
  }
}

TEST(CivilDateTest, LeapYearsMonthLengthsAndValidDates) {
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_TRUE(IsLeapYear(0));
  EXPECT_TRUE(IsLeapYear(-4));
  EXPECT_FALSE(IsLeapYear(-100));
  EXPECT_EQ(28, DaysInMonth(2023, 2));
  EXPECT_EQ(29, DaysInMonth(2024, 2));
  EXPECT_EQ(28, DaysInMonth(1900, 2));
  EXPECT_EQ(30, DaysInMonth(2024, 4));
  EXPECT_EQ(31, DaysInMonth(9999, 12));
  EXPECT_TRUE(IsValidDate(2024, 2, 29));
  EXPECT_FALSE(IsValidDate(2023, 2, 29));
  EXPECT_FALSE(IsValidDate(2024, 4, 31));
  EXPECT_FALSE(IsValidDate(2024, 0, 1));
  EXPECT_FALSE(IsValidDate(2024, 13, 1));
  EXPECT_FALSE(IsValidDate(2024, 1, 0));
  EXPECT_FALSE(IsValidDate(2024, 1, 32));
  // A day past the month's end counts on into the next month.
  EXPECT_EQ(DaysFromCivil(2023, 3, 3), DaysFromCivil(2023, 2, 31));
  EXPECT_EQ(DaysFromCivil(2024, 5, 1), DaysFromCivil(2024, 4, 31));
}

TEST(CivilDateTest, EveryDayOfAWideRangeRoundTrips) {
  const int64_t first = DaysFromCivil(-2000, 1, 1);
  const int64_t last = DaysFromCivil(12000, 12, 31);
  Date previous = CivilFromDays(first - 1);
  int weekday = WeekdayFromDays(first - 1);
  for (int64_t days = first; days <= last; ++days) {
    Date date = CivilFromDays(days);
    ASSERT_TRUE(IsValidDate(date.year, date.month, date.day)) << days;
    ASSERT_EQ(days, DaysFromCivil(date.year, date.month, date.day)) << days;
    bool month_ended = previous.day == DaysInMonth(previous.year, previous.month);
    bool year_ended = month_ended && previous.month == 12;
    ASSERT_EQ(year_ended ? previous.year + 1 : previous.year, date.year) << days;
    ASSERT_EQ(year_ended ? 1 : month_ended ? previous.month + 1 : previous.month, date.month)
        << days;
    ASSERT_EQ(month_ended ? 1 : previous.day + 1, date.day) << days;
    weekday = (weekday + 1) % 7;
    ASSERT_EQ(weekday, WeekdayFromDays(days)) << days;
    previous = date;
  }
}

}  // namespace
}  // namespace civil
