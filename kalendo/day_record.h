// One day's record in the year table, and the ways of writing it.
//
// All texts are Windows-1252. A record's texts have fixed capacities; a
// text that would not fit is cut (the built-in texts always fit).
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace kalendo {

const size_t kWeekDayBytes = 16;   // longest "Keskiviikko", 11
const size_t kHolidayBytes = 160;  // longest built-in join, 59
const size_t kNamesBytes = 128;    // longest list entry, 94

// The weekday index of a record that is no date.
const int8_t kNoWeekday = -1;

// Every text empty, every mark 0 and no weekday until the builder writes it.
struct TNewDay {
  char WeekDay[kWeekDayBytes] = {};  // "Sunnuntai" .. "Lauantai"; empty for no date
  int8_t WeekdayIndex = kNoWeekday;  // 0 Sunday .. 6 Saturday; kNoWeekday for no date
  char Holiday[kHolidayBytes] = {};  // names joined by " / "
  uint8_t IsFlagDay = 0;             // 1 = flags are flown
  uint8_t IsRedDay = 0;              // 1 = Sunday or holiday, shown red
  char FinNames[kNamesBytes] = {};   // ", " between names
  char SweNames[kNamesBytes] = {};
};

// The weekday of a date: its index, and WeekDay its name.
void SetWeekday(TNewDay& record, int weekday_index);

// The two ways of placing a name on a day; neither touches the marks.
// Set: the day's text becomes the name.
void SetHoliday(TNewDay& record, const char* name);
// Join: the name, or " / " and the name after the text the day has.
void JoinHoliday(TNewDay& record, const char* name);

enum class Placing { kSet, kJoin };
// The marks a row puts on its day; a mark is only ever set, never cleared.
enum Marks : unsigned { kNoMark = 0, kFlag = 1, kRed = 2 };

// Places `name` as `placing` says, then sets the day's `marks`.
void PlaceHoliday(TNewDay& record, const char* name, Placing placing, unsigned marks);

// Copies `text` into a record's text of `capacity` bytes, cut to fit.
void SetText(char* out, size_t capacity, const char* text);

}  // namespace kalendo
