// Serial day numbers, weekdays and their names, by hand-checked facts (the
// oracle test walks every date against Python's datetime; leap years and
// month lengths are the civil-date core's, tested with it).
#include <gtest/gtest.h>

#include "kalendo/calendar.h"

namespace kalendo {
namespace {

TEST(CalendarTest, SerialsAndWeekdays) {
  struct Case {
    uint16_t year, month, day;
    int32_t serial;
    const char* weekday;
  };
  // Serial 0 is 30 December 1899, which makes 1 January 1900 serial 2 and earlier dates negative,
  // down to -693593 for the first day of year 1.
  const Case cases[] = {
      {1899, 12, 30, 0, "Lauantai"},       {1900, 1, 1, 2, "Maanantai"},
      {2000, 1, 1, 36526, "Lauantai"},     {2024, 2, 29, 45351, "Torstai"},
      {2024, 3, 31, 45382, "Sunnuntai"},   {9999, 12, 31, 2958465, "Perjantai"},
      {1, 1, 1, -693593, "Maanantai"},     {2026, 12, 23, 46379, "Keskiviikko"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    // A start value that no case expects, so a call that returned true without storing a serial
    // would still fail.
    int32_t serial = -1000000000;
    ASSERT_TRUE(DateToSerial(c.year, c.month, c.day, serial));
    EXPECT_EQ(c.serial, serial);
    EXPECT_STREQ(c.weekday, WeekdayName(SerialWeekday(serial)));
  }
}

TEST(CalendarTest, ValuesThatFormNoDate) {
  struct Case {
    uint16_t year, month, day;
  };
  // 1900 is no leap year, being divisible by 100 but not by 400. Years 0 and 10000 lie just
  // outside the accepted 1 to 9999.
  const Case cases[] = {{2023, 2, 29}, {2024, 4, 31}, {1900, 2, 29}, {2024, 0, 1},
                        {2024, 13, 1}, {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1},
                        {2024, 1, 32}, {2024, 2, 30}};
  for (const Case& c : cases) {
    int32_t serial = 123;
    EXPECT_FALSE(DateToSerial(c.year, c.month, c.day, serial))
        << c.year << "-" << c.month << "-" << c.day;
    // A refused date must leave the caller's variable untouched.
    EXPECT_EQ(123, serial);
  }
}

TEST(CalendarTest, ShiftDateWithinAndOutOfTheYear) {
  struct Case {
    int year;
    MonthDay from;
    int offset;
    MonthDay to;
    const char* note;
  };
  // Leaving the year gives month 13 or 0 with day 0, not a date in the neighbouring year. For the
  // -46 row, 31 days back from 31 March 2024 is 29 February, and 15 more give 14 February.
  const Case cases[] = {
      {2024, {2, 28}, 1, {2, 29}, "leap year"},
      {2023, {2, 28}, 1, {3, 1}, "common year"},
      {2024, {3, 31}, -46, {2, 14}, "back across two month ends"},
      {2038, {4, 25}, 39, {6, 3}, "forward across two month ends"},
      {2024, {10, 31}, 6, {11, 6}, ""},
      {2024, {12, 31}, 1, {13, 0}, "into the next year"},
      {2024, {1, 1}, -1, {0, 0}, "into the year before"},
  };
  for (const Case& c : cases) {
    MonthDay to = ShiftDate(c.year, c.from, c.offset);
    EXPECT_EQ(c.to.month, to.month) << c.note;
    EXPECT_EQ(c.to.day, to.day) << c.note;
  }
}

TEST(CalendarTest, OutOfRangeWeekdayNames) {
  // Valid indexes run from 0 to 6; anything else gives empty text, not a null pointer.
  EXPECT_STREQ("", WeekdayName(7));
  EXPECT_STREQ("", WeekdayName(-1));
}

}  // namespace
}  // namespace kalendo
