#include "ruutix/format/day_difference.h"

#include "ruutix/text/leading_decimal.h"

namespace ruutix {

namespace {

// Days since 1 March of year 0 of the proleptic Gregorian calendar.
// Preconditions: 1 <= month <= 12, 1 <= day <= 31 (a day past the month's
// end counts on into the next month).
long SerialDay(long year, int month, int day) {
  long y = month <= 2 ? year - 1 : year;
  long era = (y >= 0 ? y : y - 399) / 400;
  long year_of_era = y - era * 400;                                    // [0, 399]
  long month_from_march = month > 2 ? month - 3 : month + 9;           // [0, 11]
  long day_of_year = (153 * month_from_march + 2) / 5 + day - 1;       // [0, 365]
  long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era;
}

int TwoDigits(const char* text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

bool IsDayKey(const char* record) {
  for (int i = 0; i < 6; ++i)
    if (record[i] < '0' || record[i] > '9') return false;
  int month = TwoDigits(record + 2);
  int day = TwoDigits(record + 4);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

long TodayKey(int year, int month, int day) {
  return (year % 100) * 10000L + month * 100L + day;
}

int DayDifference(const char* record, int year, int month, int day) {
  if (!IsDayKey(record)) {
    long d = TodayKey(year, month, day) - LeadingDecimal(record, 6);
    return d > 50 || d < -500 ? 1 : static_cast<int>(d);
  }
  long record_day = SerialDay(2000 + TwoDigits(record), TwoDigits(record + 2),
                              TwoDigits(record + 4));
  long d = SerialDay(year, month, day) - record_day;
  // Far beyond the three days that matter: keep it in int's range.
  if (d > 100000) d = 100000;
  if (d < -100000) d = -100000;
  return static_cast<int>(d);
}

}  // namespace ruutix
