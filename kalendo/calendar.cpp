#include "kalendo/calendar.h"

#include <math.h>

namespace kalendo {
namespace {

// By month 1-12; index 0 is unused.
const int kMonthLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// By month index 0-11, for the day of the year.
const uint16_t kCommonYearMonths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const uint16_t kLeapYearMonths[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The serial number of 1 January 0001, negated, plus one: serial + this is
// the day count from 1 January 0001 (day 1), a Monday.
const int32_t kSerialToDayCount = 693594;

const char* const kWeekdayNames[7] = {"Sunnuntai", "Maanantai", "Tiistai", "Keskiviikko",
                                      "Torstai",   "Perjantai", "Lauantai"};

}  // namespace

bool YearIsLeap(int32_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int MonthLength(MonthOfYear m) {
  if (m.month == 2 && YearIsLeap(m.year)) return 29;
  return kMonthLengths[m.month];
}

bool DateToSerial(uint16_t year, uint16_t month, uint16_t day, double& serial) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  const uint16_t* lengths = YearIsLeap(year) ? kLeapYearMonths : kCommonYearMonths;
  if (day < 1 || day > lengths[month - 1]) return false;
  int32_t day_of_year = day;  // [1, 366]
  for (int i = 0; i < month - 1; ++i) day_of_year += lengths[i];
  int32_t c = year - 1;  // [0, 9998]
  serial = static_cast<double>(c * 365 + c / 4 - c / 100 + c / 400 + day_of_year -
                               kSerialToDayCount);
  return true;
}

int SerialWeekday(double serial) {
  double whole_ms = round(serial * 86400000.0);
  int64_t days = static_cast<int64_t>(whole_ms / 86400000.0);  // cut toward zero
  int64_t count = days + kSerialToDayCount;                     // >= 1 for year 1 on
  int64_t index = count % 7;
  return static_cast<int>(index < 0 ? index + 7 : index);
}

const char* WeekdayName(int weekday_index) {
  return weekday_index >= 0 && weekday_index < 7 ? kWeekdayNames[weekday_index] : "";
}

}  // namespace kalendo
