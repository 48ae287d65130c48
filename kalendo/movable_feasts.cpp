// Easter Day by the Gregorian rule and the eight days that move with it.
#include "kalendo/calendar.h"
#include "kalendo/day_names.h"
#include "kalendo/year_table.h"

namespace kalendo {
namespace {

enum class Placing { kSet, kJoin };

struct MovableFeast {
  int offset;  // days from Easter Day
  const char* name;
  Placing placing;
  bool red;
};

// In placing order: the set rows replace the fixed-day text of their day,
// which keeps its flag mark.
const MovableFeast kMovableFeasts[] = {
    {0, day_names::kEasterDay, Placing::kJoin, true},        // 22 Mar - 25 Apr
    {1, day_names::kEasterMonday, Placing::kJoin, true},     // 23 Mar - 26 Apr
    {-7, day_names::kPalmSunday, Placing::kJoin, true},      // 15 Mar - 18 Apr
    {-3, day_names::kMaundyThursday, Placing::kJoin, false}, // 19 Mar - 22 Apr
    {-2, day_names::kGoodFriday, Placing::kSet, true},       // 20 Mar - 23 Apr
    {-46, day_names::kAshWednesday, Placing::kSet, false},   // 4 Feb - 10 Mar
    {-49, day_names::kShroveSunday, Placing::kJoin, false},  // 1 Feb - 7 Mar, a Sunday
    {39, day_names::kAscensionDay, Placing::kJoin, true},    // 30 Apr - 3 Jun
};

}  // namespace

MonthDay EasterDay(int year) {
  // Anonymous Gregorian algorithm (Meeus/Jones/Butcher); all terms >= 0.
  int a = year % 19;                                   // [0, 18]
  int b = year / 100, c = year % 100;                  // c [0, 99]
  int d = b / 4, e = b % 4;                            // e [0, 3]
  int f = (b + 8) / 25;
  int g = (b - f + 1) / 3;
  int h = (19 * a + b - d - g + 15) % 30;              // [0, 29]
  int i = c / 4, k = c % 4;                            // i [0, 24], k [0, 3]
  int l = (32 + 2 * e + 2 * i - h - k) % 7;            // [0, 6]
  int m = (a + 11 * h + 22 * l) / 451;                 // [0, 1]
  int n = h + l - 7 * m + 114;                         // [115, 149]
  return MonthDay{n / 31, n % 31 + 1};
}

MonthDay ShiftDate(int year, MonthDay date, int offset) {
  uint16_t y = static_cast<uint16_t>(year);
  while (offset > 0 && date.month <= 12) {
    int left = MonthLength(MonthOfYear{static_cast<uint8_t>(date.month), y}) - date.day;
    if (offset <= left) {
      date.day += offset;
      return date;
    }
    offset -= left + 1;
    date = MonthDay{date.month + 1, 1};
  }
  while (offset < 0 && date.month >= 1) {
    if (-offset < date.day) {
      date.day += offset;
      return date;
    }
    offset += date.day;
    date.month -= 1;
    if (date.month >= 1)
      date.day = MonthLength(MonthOfYear{static_cast<uint8_t>(date.month), y});
  }
  return date;  // month 0 or 13 when carried out of the year
}

void PlaceMovableFeasts(int year) {
  MonthDay easter = EasterDay(year);
  for (const MovableFeast& feast : kMovableFeasts) {
    MonthDay date = ShiftDate(year, easter, feast.offset);
    if (date.month < 1 || date.month > 12) continue;
    TNewDay& record = YearTable[date.month][date.day];
    if (feast.placing == Placing::kSet)
      SetHoliday(record, feast.name);
    else
      JoinHoliday(record, feast.name);
    if (feast.red) record.IsRedDay = 1;
  }
}

}  // namespace kalendo
