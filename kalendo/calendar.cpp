/*
 * Dates go through the civil core's day count, which starts in 1970, and serials differ from it by
 * one constant, so month lengths and leap years are left to that core.
 */
#include "kalendo/calendar.h"

#include "civil/civil_date.h"

namespace kalendo {
namespace {

// The serial number of civil day 0, 1 January 1970.
const int32_t kSerialOfCivilDayZero = 25569;

const char* const kWeekdayNames[7] = {"Sunnuntai", "Maanantai", "Tiistai", "Keskiviikko",
                                      "Torstai",   "Perjantai", "Lauantai"};

}  // namespace

bool DateToSerial(uint16_t year, uint16_t month, uint16_t day, int32_t& serial) {
  if (year < 1 || year > 9999 || !civil::IsValidDate(year, month, day)) return false;
  // [-693593, 2958465]
  serial = static_cast<int32_t>(civil::DaysFromCivil(year, month, day) + kSerialOfCivilDayZero);
  return true;
}

int SerialWeekday(int32_t serial) {
  // Widened to 64 bits first, so the subtraction cannot overflow even for the lowest serial.
  return civil::WeekdayFromDays(static_cast<int64_t>(serial) - kSerialOfCivilDayZero);
}

const char* WeekdayName(int weekday_index) {
  return weekday_index >= 0 && weekday_index < 7 ? kWeekdayNames[weekday_index] : "";
}

MonthDay ShiftDate(int year, MonthDay date, int offset) {
  // Going through the day count carries the offset over month ends: 29 September plus 3 gives 2
  // October.
  civil::Date shifted =
      civil::CivilFromDays(civil::DaysFromCivil(year, date.month, date.day) + offset);
  if (shifted.year < year) return MonthDay{0, 0};
  if (shifted.year > year) return MonthDay{13, 0};
  return MonthDay{shifted.month, shifted.day};
}

}  // namespace kalendo
