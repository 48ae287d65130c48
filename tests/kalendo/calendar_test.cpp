// Leap years, month lengths, serial day numbers and weekdays, by hand-checked
// facts (the oracle test walks every date against Python's datetime).
#include <gtest/gtest.h>

#include "kalendo/calendar.h"

namespace kalendo {
namespace {

TEST(CalendarTest, LeapYearsAndMonthLengths) {
  EXPECT_FALSE(YearIsLeap(1900));
  EXPECT_TRUE(YearIsLeap(2000));
  EXPECT_FALSE(YearIsLeap(2023));
  EXPECT_TRUE(YearIsLeap(2024));
  EXPECT_EQ(28, MonthLength(MonthOfYear{2, 2023}));
  EXPECT_EQ(29, MonthLength(MonthOfYear{2, 2024}));
  EXPECT_EQ(28, MonthLength(MonthOfYear{2, 1900}));
  EXPECT_EQ(30, MonthLength(MonthOfYear{4, 2024}));
  EXPECT_EQ(31, MonthLength(MonthOfYear{12, 9999}));
}

TEST(CalendarTest, SerialsAndWeekdays) {
  struct Case {
    uint16_t year, month, day;
    double serial;
    const char* weekday;
  };
  const Case cases[] = {
      {1899, 12, 30, 0, "Lauantai"},       {1900, 1, 1, 2, "Maanantai"},
      {2000, 1, 1, 36526, "Lauantai"},     {2024, 2, 29, 45351, "Torstai"},
      {2024, 3, 31, 45382, "Sunnuntai"},   {9999, 12, 31, 2958465, "Perjantai"},
      {1, 1, 1, -693593, "Maanantai"},     {2026, 12, 23, 46379, "Keskiviikko"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    double serial = -1e9;
    ASSERT_TRUE(DateToSerial(c.year, c.month, c.day, serial));
    EXPECT_EQ(c.serial, serial);
    EXPECT_STREQ(c.weekday, WeekdayName(SerialWeekday(serial)));
  }
}

TEST(CalendarTest, ValuesThatFormNoDate) {
  struct Case {
    uint16_t year, month, day;
  };
  const Case cases[] = {{2023, 2, 29}, {2024, 4, 31}, {1900, 2, 29}, {2024, 0, 1},
                        {2024, 13, 1}, {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1},
                        {2024, 1, 32}, {2024, 2, 30}};
  for (const Case& c : cases) {
    double serial = 123;
    EXPECT_FALSE(DateToSerial(c.year, c.month, c.day, serial))
        << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(123, serial);
  }
}

TEST(CalendarTest, WeekdayOfATimeOfDayAndOutOfRangeNames) {
  EXPECT_EQ(0, SerialWeekday(45382.75));           // 31 March 2024, 18:00: Sunday
  EXPECT_EQ(1, SerialWeekday(45382.99999999999));  // within half a millisecond of Monday
  EXPECT_STREQ("", WeekdayName(7));
  EXPECT_STREQ("", WeekdayName(-1));
}

}  // namespace
}  // namespace kalendo
