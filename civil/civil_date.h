// Civil dates of the proleptic Gregorian calendar in integers: day numbers,
// dates and weekdays, with no floating point and no locale.
//
// Day number: whole days from 1 January 1970 (day 0, a Thursday); earlier
// dates are negative. Weekday: 0 Sunday, 1 Monday .. 6 Saturday.
#pragma once

#include <stdint.h>

namespace civil {

const int kSunday = 0;
const int kSaturday = 6;

struct Date {
  int32_t year;
  int month;  // [1, 12]
  int day;    // [1, 31]
};

// Divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(int32_t year);

// Days of `month` in `year`: 28 to 31. Preconditions: month in [1, 12].
int DaysInMonth(int32_t year, int month);

// Whether month [1, 12] and day [1, its length] form a date of `year`.
bool IsValidDate(int32_t year, int month, int day);

// The day number of a date. Preconditions: month in [1, 12], day in
// [1, 31]; a day past the month's end counts on into the next month.
int64_t DaysFromCivil(int32_t year, int month, int day);

// The date of a day number. Preconditions: its year fits in int32_t.
Date CivilFromDays(int64_t days);

// The weekday [0, 6] of a day number.
int WeekdayFromDays(int64_t days);

}  // namespace civil
