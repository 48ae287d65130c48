// Gregorian calendar arithmetic for years 1 to 9999 (proleptic), with no
// dependence on the system's locale: serial day numbers, weekdays and their
// fixed Finnish names.
//
// Serial day number: whole days, day 0 is 30 December 1899 (so 1 January
// 1900 is 2 and 1 January 2000 is 36526). Weekday index: 0 Sunday .. 6 Saturday.
#ifndef KALENDO_CALENDAR_H
#define KALENDO_CALENDAR_H

#include <stdint.h>

namespace kalendo {

// Divisible by 4 and not by 100, or divisible by 400.
bool YearIsLeap(int32_t year);

struct MonthOfYear {
  uint8_t month;  // [1, 12]
  uint16_t year;
};

// Days of the month in that year. Preconditions: month in [1, 12].
int MonthLength(MonthOfYear month_of_year);

// True when year [1, 9999], month [1, 12] and day [1, month length] form a
// date; then `serial` is its serial day number, otherwise it is left alone.
bool DateToSerial(uint16_t year, uint16_t month, uint16_t day, double& serial);

// Weekday index [0, 6] of a serial day number of years 1 to 9999. A time of
// day is rounded to whole milliseconds and then cut to the whole day.
int SerialWeekday(double serial);

// "Sunnuntai" .. "Lauantai" for 0 .. 6; empty text for any other index.
const char* WeekdayName(int weekday_index);

}  // namespace kalendo

#endif
