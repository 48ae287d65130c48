// Prints what the calendar logic computes, for the oracle test to compare
// with references that were written elsewhere (Python's datetime,
// dateutil's easter(), the holidays package, ncal).
//
//   kalendo_oracle_dump days                  every date of years 1-9999:
//                                             "YYYYMMDD serial weekday-index"
//   kalendo_oracle_dump feasts FROM TO        per year, the dates of the
//                                             Easter-based texts in the table
//   kalendo_oracle_dump holidays FROM TO      per year, every date with a text
//                                             or a mark: "YYYY-MM-DD red flag text"
//
// The weekday names come first in "days", as "names: Sunnuntai ...".
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "kalendo/calendar.h"
#include "kalendo/day_names.h"
#include "kalendo/year_table.h"

namespace {

using namespace kalendo;

// The table of the year being printed.
YearTable g_table;

int DumpDays() {
  printf("names:");
  for (int i = 0; i < 7; ++i) printf(" %s", WeekdayName(i));
  printf("\n");
  for (int year = 1; year <= 9999; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 31; ++day) {
        int32_t serial;
        if (!DateToSerial(static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                          static_cast<uint16_t>(day), serial))
          continue;
        printf("%04d%02d%02d %d %d\n", year, month, day, serial, SerialWeekday(serial));
      }
  return 0;
}

bool HasPart(const char* holiday, const char* name) {
  std::string text = std::string(" / ") + holiday + " / ";
  return text.find(std::string(" / ") + name + " / ") != std::string::npos;
}

int DumpFeasts(int from, int to) {
  struct Feast {
    const char* key;
    const char* name;
  };
  const Feast feasts[] = {
      {"easter", day_names::kEasterDay},          {"easter_monday", day_names::kEasterMonday},
      {"palm_sunday", day_names::kPalmSunday},    {"maundy_thursday", day_names::kMaundyThursday},
      {"good_friday", day_names::kGoodFriday},    {"ash_wednesday", day_names::kAshWednesday},
      {"shrove_sunday", day_names::kShroveSunday}, {"ascension", day_names::kAscensionDay},
  };
  for (int year = from; year <= to; ++year) {
    BuildYearTable(g_table, static_cast<uint16_t>(year));
    for (const Feast& feast : feasts) {
      printf("%d %s", year, feast.key);
      for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day)
          if (HasPart(g_table[month][day].Holiday, feast.name)) printf(" %02d-%02d", month, day);
      printf("\n");
    }
  }
  return 0;
}

int DumpHolidays(int from, int to) {
  for (int year = from; year <= to; ++year) {
    BuildYearTable(g_table, static_cast<uint16_t>(year));
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 31; ++day) {
        const TNewDay& r = g_table[month][day];
        if (r.WeekdayIndex == kNoWeekday) continue;  // no date
        if (r.Holiday[0] == '\0' && r.IsFlagDay == 0 && r.IsRedDay == 0) continue;
        printf("%04d-%02d-%02d %d %d %s\n", year, month, day, r.IsRedDay, r.IsFlagDay,
               r.Holiday);
      }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "days") == 0) return DumpDays();
  if (argc == 4) {
    int from = atoi(argv[2]), to = atoi(argv[3]);
    if (from < 1 || to > 9999 || from > to) return 2;
    if (strcmp(argv[1], "feasts") == 0) return DumpFeasts(from, to);
    if (strcmp(argv[1], "holidays") == 0) return DumpHolidays(from, to);
  }
  fprintf(stderr, "usage: kalendo_oracle_dump days | feasts FROM TO | holidays FROM TO\n");
  return 2;
}
