#include "ruutix/format/day_difference.h"

#include "civil/civil_date.h"
#include "ruutix/text/decimal_digits.h"
#include "ruutix/text/leading_decimal.h"

namespace ruutix {

namespace {

// The two digits at `text` of a record that starts with six.
int TwoDigits(const char* text) { return static_cast<int>(ReadFixedDigits(text, 2)); }

bool IsDayKey(const char* record) {
  if (ReadFixedDigits(record, 6) < 0) return false;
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
  // A day past the month's end (31.02.) counts on into the next month.
  int64_t record_day = civil::DaysFromCivil(2000 + TwoDigits(record), TwoDigits(record + 2),
                                            TwoDigits(record + 4));
  int64_t d = civil::DaysFromCivil(year, month, day) - record_day;
  // Far beyond the three days that matter: keep it in int's range.
  if (d > 100000) d = 100000;
  if (d < -100000) d = -100000;
  return static_cast<int>(d);
}

}  // namespace ruutix
