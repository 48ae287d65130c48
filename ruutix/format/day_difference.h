// How many days old a channel record is: today minus the record's day key.
#pragma once

namespace ruutix {

// Today's key: the date as six digits YYMMDD read as a number (2 March 2008
// gives 80302).
long TodayKey(int year, int month, int day);

// Calendar days from the record's day (its first six characters, YYMMDD, as
// 20YY-MM-DD) to the given date: 0 the same day, 1 yesterday's record,
// negative for a record from the future. A key that is not such a date
// falls back to today's key minus the key's value, with a difference above
// 50 or below -500 counted as 1.
int DayDifference(const char* record, int year, int month, int day);

}  // namespace ruutix
