// Kalendo's calendar arithmetic over the civil-date core: serial day
// numbers of years 1 to 9999, weekdays and their fixed Finnish names, and
// moving a date within its year. Nothing here depends on the locale.
//
// Serial day number: whole days, day 0 is 30 December 1899 (so 1 January
// 1900 is 2 and 1 January 2000 is 36526). Weekday index: 0 Sunday .. 6 Saturday.
#pragma once

#include <stdint.h>

namespace kalendo {

struct MonthDay {
  int month;  // [1, 12]; 0 or 13 for a date moved out of its year
  int day;    // [1, 31]
};

// True when year [1, 9999], month [1, 12] and day [1, month length] form a
// date; then `serial` is its serial day number, otherwise it is left alone.
bool DateToSerial(uint16_t year, uint16_t month, uint16_t day, int32_t& serial);

// Weekday index [0, 6] of a serial day number.
int SerialWeekday(int32_t serial);

// "Sunnuntai" .. "Lauantai" for 0 .. 6; empty text for any other index.
const char* WeekdayName(int weekday_index);

// The date `offset` days from `date` in `year`; month 0 when it falls in
// an earlier year, 13 in a later one. Preconditions: `date` is a date of
// `year`.
MonthDay ShiftDate(int year, MonthDay date, int offset);

}  // namespace kalendo
