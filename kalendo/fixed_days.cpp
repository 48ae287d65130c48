#include "kalendo/fixed_days.h"

#include "civil/civil_date.h"
#include "kalendo/calendar.h"
#include "kalendo/day_names.h"
#include "kalendo/movable_feasts.h"
#include "kalendo/year_table.h"

namespace kalendo {
namespace {

namespace names = day_names;
using civil::kSaturday;
using civil::kSunday;
const Placing kSet = Placing::kSet;
const Placing kJoin = Placing::kJoin;

// A row's weekday when it names one date.
const int kOnItsDate = -1;

struct FixedDay {
  MonthDay first;  // the date, or the first of the dates searched for the weekday
  int dates;       // how many dates from `first` are searched: 1 to 7
  int weekday;     // the weekday wanted among them, or kOnItsDate
  const char* name;
  Placing placing;
  unsigned marks;
};

constexpr FixedDay OnDate(int month, int day, const char* name, Placing placing,
                          unsigned marks) {
  return FixedDay{{month, day}, 1, kOnItsDate, name, placing, marks};
}

constexpr FixedDay WeekdayAmong(int weekday, int month, int day, int dates, const char* name,
                                Placing placing, unsigned marks) {
  return FixedDay{{month, day}, dates, weekday, name, placing, marks};
}

// In placing order.
const FixedDay kFixedDays[] = {
    OnDate(1, 1, names::kNewYearsDay, kSet, kRed),
    OnDate(1, 6, names::kEpiphany, kSet, kRed),
    OnDate(1, 13, names::kKnutsDay, kSet, kNoMark),
    OnDate(1, 27, names::kHolocaustDay, kSet, kNoMark),
    OnDate(2, 5, names::kRunebergDay, kSet, kFlag),
    OnDate(2, 14, names::kValentinesDay, kSet, kNoMark),
    OnDate(2, 28, names::kKalevalaDay, kSet, kFlag),
    OnDate(2, 29, names::kLeapDay, kSet, kNoMark),  // in every year; in a common year no date
    WeekdayAmong(kSunday, 2, 2, 7, names::kCandlemas, kJoin, kNoMark),
    OnDate(3, 8, names::kWomensDay, kSet, kNoMark),
    OnDate(3, 19, names::kMinnaCanthDay, kSet, kNoMark),
    OnDate(4, 1, names::kAprilFools, kSet, kNoMark),
    OnDate(4, 7, names::kWorldHealthDay, kSet, kNoMark),
    OnDate(4, 9, names::kAgricolaDay, kSet, kFlag),
    OnDate(4, 27, names::kVeteransDay, kSet, kFlag),
    OnDate(5, 1, names::kMayDay, kSet, kFlag | kRed),
    OnDate(5, 9, names::kEuropeDay, kSet, kNoMark),
    OnDate(5, 12, names::kSnellmanDay, kSet, kFlag),
    WeekdayAmong(kSunday, 5, 8, 7, names::kMothersDay, kJoin, kFlag),
    // A week after Mother's Day.
    WeekdayAmong(kSunday, 5, 15, 7, names::kFallenDay, kJoin, kFlag),
    OnDate(6, 4, names::kFlagDayOfArmy, kSet, kFlag),
    OnDate(6, 5, names::kEnvironmentDay, kSet, kNoMark),
    WeekdayAmong(kSaturday, 6, 20, 7, names::kMidsummerDay, kSet, kFlag | kRed),
    OnDate(7, 6, names::kLeinoDay, kSet, kFlag),
    OnDate(7, 17, names::kDemocracyDay, kSet, kNoMark),
    OnDate(7, 27, names::kSleepyheadDay, kSet, kNoMark),
    // 29 September to 5 October; a Sunday, so already red.
    WeekdayAmong(kSunday, 9, 29, 7, names::kMichaelmas, kSet, kNoMark),
    OnDate(10, 20, names::kChildrensDay, kSet, kNoMark),
    OnDate(10, 10, names::kKiviDay, kSet, kFlag),
    OnDate(10, 16, names::kFoodDay, kSet, kNoMark),
    OnDate(10, 24, names::kUnDay, kSet, kFlag),
    OnDate(10, 31, names::kHalloween, kSet, kNoMark),
    // A flag day, not a public holiday: no red mark.
    OnDate(11, 6, names::kSwedishDay, kSet, kFlag),
    WeekdayAmong(kSunday, 11, 8, 7, names::kFathersDay, kSet, kFlag | kRed),
    // All Saints' Day, the Saturday among 31 October to 6 November, is a
    // public holiday on each of its dates: on 31 October it replaces
    // Halloween, in November it joins the day's text.
    WeekdayAmong(kSaturday, 10, 31, 1, names::kAllSaintsDay, kSet, kRed),
    WeekdayAmong(kSaturday, 11, 1, 6, names::kAllSaintsDay, kJoin, kRed),
    OnDate(12, 6, names::kIndependenceDay, kSet, kFlag | kRed),
    OnDate(12, 10, names::kHumanRightsDay, kSet, kNoMark),
    OnDate(12, 13, names::kLuciaDay, kSet, kNoMark),
    OnDate(12, 24, names::kChristmasEve, kSet, kNoMark),
    OnDate(12, 25, names::kChristmasDay, kSet, kRed),
    OnDate(12, 26, names::kStStephensDay, kSet, kRed),
    OnDate(12, 28, names::kInnocentsDay, kSet, kNoMark),
};

// The first of `dates` dates from `first` whose record has `weekday`;
// month 0 when none has (a year outside 1 to 9999 has no weekdays).
MonthDay FindWeekday(const YearTable& table, int year, MonthDay first, int dates,
                     int weekday) {
  for (int offset = 0; offset < dates; ++offset) {
    MonthDay date = ShiftDate(year, first, offset);
    if (date.month >= 1 && date.month <= 12 &&
        table[date.month][date.day].WeekdayIndex == weekday)
      return date;
  }
  return MonthDay{0, 0};
}

// The row's day; a date row's date as written (29 February in every year).
MonthDay DayOf(const YearTable& table, int year, const FixedDay& row) {
  if (row.weekday == kOnItsDate) return row.first;
  return FindWeekday(table, year, row.first, row.dates, row.weekday);
}

}  // namespace

void PlaceFixedDays(YearTable& table, int year) {
  for (const FixedDay& row : kFixedDays) {
    MonthDay date = DayOf(table, year, row);
    if (date.month == 0) continue;
    PlaceHoliday(table[date.month][date.day], row.name, row.placing, row.marks);
  }
}

void PlaceAnnunciation(YearTable& table, int year) {
  MonthDay sunday = FindWeekday(table, year, MonthDay{3, 22}, 7, kSunday);
  if (sunday.month == 0) return;
  // Easter Day and Palm Sunday are a week apart: at most two steps back,
  // to 8 to 21 March.
  while (AnnunciationGivesWayOn(year, sunday)) sunday = ShiftDate(year, sunday, -7);
  PlaceHoliday(table[sunday.month][sunday.day], names::kAnnunciation, kSet, kRed);
}

}  // namespace kalendo
