#include "kalendo/year_table.h"

#include <string.h>

#include "kalendo/name_lists.h"

namespace kalendo {

TNewDay YearTable[kTableMonths][kTableDays];

namespace {

const TNewDay kEmptyRecord = {};

// Copies `text` after the `used` bytes of `out`, cut to the capacity.
void AppendText(char* out, size_t capacity, size_t used, const char* text) {
  size_t room = capacity - 1 - used;
  size_t length = strlen(text);
  if (length > room) length = room;
  memcpy(out + used, text, length);
  out[used + length] = '\0';
}

}  // namespace

const TNewDay& RecordOf(int month, int day) {
  if (month < 0 || month >= kTableMonths || day < 0 || day >= kTableDays) return kEmptyRecord;
  return YearTable[month][day];
}

void SetWeekDay(TNewDay& record, const char* name) {
  AppendText(record.WeekDay, kWeekDayBytes, 0, name);
}

void SetHoliday(TNewDay& record, const char* name) {
  AppendText(record.Holiday, kHolidayBytes, 0, name);
}

void JoinHoliday(TNewDay& record, const char* name) {
  size_t used = strlen(record.Holiday);
  if (used == 0) {
    SetHoliday(record, name);
    return;
  }
  AppendText(record.Holiday, kHolidayBytes, used, " / ");
  AppendText(record.Holiday, kHolidayBytes, strlen(record.Holiday), name);
}

void FillFinNames() {
  for (int day = 1; day <= 31; ++day)
    for (int month = 1; month <= 12; ++month)
      AppendText(YearTable[month][day].FinNames, kNamesBytes, 0,
                 NameListEntry(FinNameList, month, day));
}

void FillSweNames() {
  for (int day = 1; day <= 31; ++day)
    for (int month = 1; month <= 12; ++month)
      AppendText(YearTable[month][day].SweNames, kNamesBytes, 0,
                 NameListEntry(SweNameList, month, day));
}

const char* NameListEntry(const char* const list[12][31], int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return "";
  const char* entry = list[month - 1][day - 1];
  return entry ? entry : "";
}

}  // namespace kalendo
