// Kalendo's year table for every year 1 to 9999: each record well formed,
// each weekday name right, and a second build of the year the same table.
// Weekdays are counted here on their own: 1 January of year 1 (proleptic
// Gregorian) was a Monday, and each date is one weekday on from the day
// before it.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "kalendo/year_table.h"

namespace kalendo {
namespace {

YearTable g_table;

const char* const kNames[] = {"Sunnuntai", "Maanantai", "Tiistai", "Keskiviikko",
                              "Torstai",   "Perjantai", "Lauantai"};

int DaysIn(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Empty where the builder never writes.
bool IsBlank(const TNewDay& r) {
  return r.WeekDay[0] == '\0' && r.Holiday[0] == '\0' && r.FinNames[0] == '\0' &&
         r.SweNames[0] == '\0' && r.IsFlagDay == 0 && r.IsRedDay == 0;
}

bool Terminated(const char* text, size_t capacity) {
  return memchr(text, '\0', capacity) != nullptr;
}

TEST(EveryYearTest, RecordsWellFormedAndBuildsRepeatable) {
  std::vector<unsigned char> first(sizeof g_table);
  int weekday = 1;  // of 1 January of the year being checked: year 1 began on a Monday
  for (int year = 1; year <= 9999; ++year) {
    BuildYearTable(g_table, static_cast<uint16_t>(year));
    memcpy(first.data(), g_table, sizeof g_table);
    for (int month = 0; month < kTableMonths; ++month) {
      for (int day = 0; day < kTableDays; ++day) {
        const TNewDay& r = g_table[month][day];
        ASSERT_TRUE(Terminated(r.WeekDay, kWeekDayBytes) && Terminated(r.Holiday, kHolidayBytes) &&
                    Terminated(r.FinNames, kNamesBytes) && Terminated(r.SweNames, kNamesBytes))
            << year << "-" << month << "-" << day;
        ASSERT_LE(r.IsFlagDay, 1) << year << "-" << month << "-" << day;
        ASSERT_LE(r.IsRedDay, 1) << year << "-" << month << "-" << day;
        bool in_table = month >= 1 && month <= 12 && day >= 1 && day <= 31;
        if (!in_table) {
          ASSERT_TRUE(IsBlank(r)) << year << ": row or column outside the year";
        }
        if (in_table && day > DaysIn(year, month)) {
          ASSERT_STREQ("", r.WeekDay) << year << "-" << month << "-" << day << " is no date";
        }
      }
    }
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysIn(year, month); ++day) {
        const TNewDay& r = g_table[month][day];
        ASSERT_STREQ(kNames[weekday], r.WeekDay) << year << "-" << month << "-" << day;
        if (weekday == 0) {
          ASSERT_EQ(1, r.IsRedDay) << year << "-" << month << "-" << day;
        }
        weekday = (weekday + 1) % 7;
      }
    }
    BuildYearTable(g_table, static_cast<uint16_t>(year));
    ASSERT_EQ(0, memcmp(first.data(), g_table, sizeof g_table)) << year << ": second build";
  }
}

}  // namespace
}  // namespace kalendo
