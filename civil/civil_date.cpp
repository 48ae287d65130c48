/*
 * Converts dates to day numbers and back by arithmetic alone, with no loop over years or months.
 * Both directions split off a 400-year era with FloorDiv, so the remaining steps work on values
 * that are never negative, before year 0 too. CivilFromDays undoes DaysFromCivil step by step, so
 * their formulas must change together.
 */
#include "civil/civil_date.h"

namespace civil {
namespace {

// Years are counted from 1 March, so that a leap day ends its year, in eras
// of 400 years (146097 days). 1 March of year 0 is day -719468.
const int64_t kDaysPerEra = 146097;
const int64_t kMarchOfYearZero = -719468;

// By month 1-12.
const int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Division rounded down, for a negative dividend too. Preconditions: b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return (a >= 0 ? a : a - (b - 1)) / b; }

}  // namespace

bool IsLeapYear(int32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int32_t year, int month) {
  if (month == 2 && IsLeapYear(year)) return 29;
  return kMonthLengths[month - 1];
}

bool IsValidDate(int32_t year, int month, int day) {
  // The month test must come first: DaysInMonth indexes its table with month - 1.
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int64_t DaysFromCivil(int32_t year, int month, int day) {
  // Widened before the subtraction, which would overflow int32_t at its lowest year.
  int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);  // the year from 1 March
  int64_t era = FloorDiv(y, 400);
  int64_t year_of_era = y - era * 400;                                           // [0, 399]
  int64_t month_from_march = month > 2 ? month - 3 : month + 9;                  // [0, 11]
  // Five months from March hold 153 days; 1 May gives (306 + 2) / 5 = 61, March's 31 plus April's
  // 30.
  int64_t day_of_year = (153 * month_from_march + 2) / 5 + day - 1;              // [0, 365]
  int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;     // [0, 146096]
  return era * kDaysPerEra + day_of_era + kMarchOfYearZero;
}

Date CivilFromDays(int64_t days) {
  int64_t z = days - kMarchOfYearZero;
  int64_t era = FloorDiv(z, kDaysPerEra);
  int64_t day_of_era = z - era * kDaysPerEra;                                    // [0, 146096]
  // Takes out leap days before dividing: day 1460, the leap day ending year 3, gives 1459 / 365 =
  // 3, not 4.
  int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 -
                         day_of_era / (kDaysPerEra - 1)) / 365;                  // [0, 399]
  int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);   // [0, 365]
  int64_t month_from_march = (5 * day_of_year + 2) / 153;                        // [0, 11]
  int day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);  // [1, 31]
  int month = static_cast<int>(month_from_march < 10 ? month_from_march + 3
                                                     : month_from_march - 9);    // [1, 12]
  int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  return Date{static_cast<int32_t>(year), month, day};
}

int WeekdayFromDays(int64_t days) {
  // The remainder takes the dividend's sign: day -5 gives -1, then 6, a Saturday.
  int64_t index = (days + 4) % 7;  // day 0 is a Thursday; [-6, 6]
  return static_cast<int>(index < 0 ? index + 7 : index);
}

}  // namespace civil
