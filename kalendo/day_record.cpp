/*
 * Writes a day's record through one bounded append, which keeps each text terminated within its
 * capacity; placing a holiday picks set or join, then adds the marks.
 */
#include "kalendo/day_record.h"

#include <string.h>

#include "kalendo/calendar.h"

namespace kalendo {
namespace {

// Copies `text` after the `used` bytes of `out`, cut to the capacity.
void AppendText(char* out, size_t capacity, size_t used, const char* text) {
  // One byte is kept for the terminator. `used` must be at most capacity - 1, or this unsigned
  // subtraction wraps.
  size_t room = capacity - 1 - used;
  size_t length = strlen(text);
  if (length > room) length = room;
  memcpy(out + used, text, length);
  out[used + length] = '\0';
}

}  // namespace

void SetText(char* out, size_t capacity, const char* text) { AppendText(out, capacity, 0, text); }

void SetWeekday(TNewDay& record, int weekday_index) {
  record.WeekdayIndex = static_cast<int8_t>(weekday_index);
  SetText(record.WeekDay, kWeekDayBytes, WeekdayName(weekday_index));
}

void SetHoliday(TNewDay& record, const char* name) {
  SetText(record.Holiday, kHolidayBytes, name);
}

void JoinHoliday(TNewDay& record, const char* name) {
  size_t used = strlen(record.Holiday);
  if (used == 0) {
    SetHoliday(record, name);
    return;
  }
  AppendText(record.Holiday, kHolidayBytes, used, " / ");
  // The length is measured again because the separator may have been cut: with 158 bytes used only
  // one more fits, and the name then adds nothing.
  AppendText(record.Holiday, kHolidayBytes, strlen(record.Holiday), name);
}

void PlaceHoliday(TNewDay& record, const char* name, Placing placing, unsigned marks) {
  if (placing == Placing::kSet)
    SetHoliday(record, name);
  else
    JoinHoliday(record, name);
  if (marks & kFlag) record.IsFlagDay = 1;
  if (marks & kRed) record.IsRedDay = 1;
}

}  // namespace kalendo
