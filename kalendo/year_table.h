// The year table: one record per date of the year built last, from which
// every data function answers. BuildYearTable fills it: weekday names and
// Sunday marks, the fixed-date and weekday-anchored days, the Easter-based
// days, Annunciation Day, and last the name-day names.
//
// All texts are Windows-1252. A record's texts have fixed capacities; a
// text that would not fit is cut (the built-in texts always fit).
#ifndef KALENDO_YEAR_TABLE_H
#define KALENDO_YEAR_TABLE_H

#include <stddef.h>
#include <stdint.h>

namespace kalendo {

const size_t kWeekDayBytes = 16;   // longest "Keskiviikko", 11
const size_t kHolidayBytes = 160;  // longest built-in join, 59
const size_t kNamesBytes = 128;    // longest list entry, 94

struct TNewDay {
  char WeekDay[kWeekDayBytes];  // "Sunnuntai" .. "Lauantai"; empty for no date
  char Holiday[kHolidayBytes];  // names joined by " / "
  uint8_t IsFlagDay;            // 1 = flags are flown
  uint8_t IsRedDay;             // 1 = Sunday or holiday, shown red
  char FinNames[kNamesBytes];   // ", " between names
  char SweNames[kNamesBytes];
};

// [month 0-13][day 0-32]; only months 1-12 and days 1-31 are ever written
// or read. Zero (all texts empty, all marks 0) at load.
const int kTableMonths = 14;
const int kTableDays = 33;
extern TNewDay YearTable[kTableMonths][kTableDays];

// The record of a month and day; an always-empty record for any pair
// outside the table.
const TNewDay& RecordOf(int month, int day);

// WeekDay becomes `name`.
void SetWeekDay(TNewDay& record, const char* name);

// The two ways of placing a name on a day; neither touches the marks.
// Set: the day's text becomes the name.
void SetHoliday(TNewDay& record, const char* name);
// Join: the name, or " / " and the name after the text the day has.
void JoinHoliday(TNewDay& record, const char* name);

// Copy the name lists into every record of months 1-12, days 1-31.
void FillFinNames();
void FillSweNames();

// Clears months 1-12, days 1-31, and fills them for `year`.
void BuildYearTable(uint16_t year);

// Places the eight Easter-based days of `year` (step 3 of BuildYearTable).
void PlaceMovableFeasts(int year);

struct MonthDay {
  int month;  // [1, 12]
  int day;    // [1, 31]
};

// Easter Day of a Gregorian year, 22 March to 25 April. Preconditions:
// year in [1, 9999] (the rule holds for any positive year).
MonthDay EasterDay(int year);

// The date `offset` days from `date` in `year`, carried across month ends
// with that year's month lengths. Preconditions: the result lies in `year`.
MonthDay ShiftDate(int year, MonthDay date, int offset);

}  // namespace kalendo

#endif
