#include "kalendo/year_table.h"

#include "civil/civil_date.h"
#include "kalendo/calendar.h"
#include "kalendo/fixed_days.h"
#include "kalendo/movable_feasts.h"
#include "kalendo/name_lists.h"

namespace kalendo {
namespace {

const TNewDay kEmptyRecord = {};

// Step 1: every record emptied; a date gets its weekday, a Sunday its red mark.
void ClearAndWriteWeekdays(YearTable& table, uint16_t year) {
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 31; ++day) {
      TNewDay& record = table[month][day];
      record = TNewDay{};
      int32_t serial;
      if (!DateToSerial(year, static_cast<uint16_t>(month), static_cast<uint16_t>(day), serial))
        continue;
      SetWeekday(record, SerialWeekday(serial));
      if (record.WeekdayIndex == civil::kSunday) record.IsRedDay = 1;
    }
  }
}

}  // namespace

const TNewDay& RecordOf(const YearTable& table, int month, int day) {
  if (month < 0 || month >= kTableMonths || day < 0 || day >= kTableDays) return kEmptyRecord;
  return table[month][day];
}

void FillFinNames(YearTable& table) {
  for (int day = 1; day <= 31; ++day)
    for (int month = 1; month <= 12; ++month)
      SetText(table[month][day].FinNames, kNamesBytes, NameListEntry(FinNameList, month, day));
}

void FillSweNames(YearTable& table) {
  for (int day = 1; day <= 31; ++day)
    for (int month = 1; month <= 12; ++month)
      SetText(table[month][day].SweNames, kNamesBytes, NameListEntry(SweNameList, month, day));
}

// The steps in the order in which their days meet: the fixed days first,
// then the Easter-based ones over them, then Annunciation Day, which gives
// way to two of those.
void BuildYearTable(YearTable& table, uint16_t year) {
  ClearAndWriteWeekdays(table, year);
  PlaceFixedDays(table, year);
  PlaceMovableFeasts(table, year);
  PlaceAnnunciation(table, year);
  FillFinNames(table);
  FillSweNames(table);
}

}  // namespace kalendo
