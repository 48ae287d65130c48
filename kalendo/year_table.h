// The year table: one record per date of a year, from which every data
// function answers. BuildYearTable fills it: weekdays and Sunday marks,
// the fixed-date and weekday-anchored days, the Easter-based days,
// Annunciation Day, and last the name-day names.
#pragma once

#include <stdint.h>

#include "kalendo/day_record.h"

namespace kalendo {

// [month 0-13][day 0-32]; only months 1-12 and days 1-31 are ever written
// or read. A table made with empty records is as the library loads.
const int kTableMonths = 14;
const int kTableDays = 33;
using YearTable = TNewDay[kTableMonths][kTableDays];

// The record of a month and day; an always-empty record for any pair
// outside the table.
const TNewDay& RecordOf(const YearTable& table, int month, int day);

// Copy the name lists into every record of months 1-12, days 1-31.
void FillFinNames(YearTable& table);
void FillSweNames(YearTable& table);

// Clears months 1-12, days 1-31, and fills them for `year`. A year outside
// 1 to 9999 has no weekdays, so its weekday-anchored days are left out.
void BuildYearTable(YearTable& table, uint16_t year);

}  // namespace kalendo
