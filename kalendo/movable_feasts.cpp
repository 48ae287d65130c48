#include "kalendo/movable_feasts.h"

#include "kalendo/day_names.h"
#include "kalendo/year_table.h"

namespace kalendo {
namespace {

struct MovableFeast {
  int offset;  // days from Easter Day
  const char* name;
  Placing placing;
  unsigned marks;
  bool annunciation_gives_way;  // Annunciation Day moves off this day
};

// In placing order: the set rows replace the fixed-day text of their day,
// which keeps its flag mark.
const MovableFeast kMovableFeasts[] = {
    {0, day_names::kEasterDay, Placing::kJoin, kRed, true},           // 22 Mar - 25 Apr
    {1, day_names::kEasterMonday, Placing::kJoin, kRed, false},       // 23 Mar - 26 Apr
    {-7, day_names::kPalmSunday, Placing::kJoin, kRed, true},         // 15 Mar - 18 Apr
    {-3, day_names::kMaundyThursday, Placing::kJoin, kNoMark, false}, // 19 Mar - 22 Apr
    {-2, day_names::kGoodFriday, Placing::kSet, kRed, false},         // 20 Mar - 23 Apr
    {-46, day_names::kAshWednesday, Placing::kSet, kNoMark, false},   // 4 Feb - 10 Mar
    // 1 Feb - 7 Mar, a Sunday, so already red.
    {-49, day_names::kShroveSunday, Placing::kJoin, kNoMark, false},
    {39, day_names::kAscensionDay, Placing::kJoin, kRed, false},      // 30 Apr - 3 Jun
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

void PlaceMovableFeasts(YearTable& table, int year) {
  MonthDay easter = EasterDay(year);
  for (const MovableFeast& feast : kMovableFeasts) {
    MonthDay date = ShiftDate(year, easter, feast.offset);
    if (date.month < 1 || date.month > 12) continue;
    PlaceHoliday(table[date.month][date.day], feast.name, feast.placing, feast.marks);
  }
}

bool AnnunciationGivesWayOn(int year, MonthDay date) {
  MonthDay easter = EasterDay(year);
  for (const MovableFeast& feast : kMovableFeasts) {
    if (!feast.annunciation_gives_way) continue;
    MonthDay day = ShiftDate(year, easter, feast.offset);
    if (day.month == date.month && day.day == date.day) return true;
  }
  return false;
}

}  // namespace kalendo
