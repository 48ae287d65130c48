// BuildYearTable: the whole year, in the order in which its days meet.
#include <string.h>

#include "kalendo/calendar.h"
#include "kalendo/day_names.h"
#include "kalendo/year_table.h"

namespace kalendo {
namespace {

namespace names = day_names;

const char kSunday[] = "Sunnuntai";
const char kSaturday[] = "Lauantai";

enum Marks : unsigned { kNoMark = 0, kFlag = 1, kRed = 2 };

void Mark(TNewDay& record, unsigned marks) {
  if (marks & kFlag) record.IsFlagDay = 1;
  if (marks & kRed) record.IsRedDay = 1;
}

void SetOn(int month, int day, const char* name, unsigned marks) {
  TNewDay& record = YearTable[month][day];
  SetHoliday(record, name);
  Mark(record, marks);
}

void JoinOn(MonthDay date, const char* name, unsigned marks) {
  TNewDay& record = YearTable[date.month][date.day];
  JoinHoliday(record, name);
  Mark(record, marks);
}

// The one date of the seven from `first` whose WeekDay is `weekday`;
// month 0 when there is none (a year outside 1 to 9999 has no weekdays).
MonthDay FindWeekday(int year, MonthDay first, const char* weekday) {
  for (int offset = 0; offset < 7; ++offset) {
    MonthDay date = ShiftDate(year, first, offset);
    if (date.month >= 1 && date.month <= 12 &&
        strcmp(YearTable[date.month][date.day].WeekDay, weekday) == 0)
      return date;
  }
  return MonthDay{0, 0};
}

void ClearAndWriteWeekdays(uint16_t year) {
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 31; ++day) {
      TNewDay& record = YearTable[month][day];
      record = TNewDay{};
      double serial;
      if (DateToSerial(year, static_cast<uint16_t>(month), static_cast<uint16_t>(day), serial))
        SetWeekDay(record, WeekdayName(SerialWeekday(serial)));
      if (strcmp(record.WeekDay, kSunday) == 0) record.IsRedDay = 1;
    }
  }
}

void PlaceFixedDays(int year) {
  SetOn(1, 1, names::kNewYearsDay, kRed);
  SetOn(1, 6, names::kEpiphany, kRed);
  SetOn(1, 13, names::kKnutsDay, kNoMark);
  SetOn(1, 27, names::kHolocaustDay, kNoMark);
  SetOn(2, 5, names::kRunebergDay, kFlag);
  SetOn(2, 14, names::kValentinesDay, kNoMark);
  SetOn(2, 28, names::kKalevalaDay, kFlag);
  SetOn(2, 29, names::kLeapDay, kNoMark);  // in every year; in a common year no date
  MonthDay candlemas = FindWeekday(year, MonthDay{2, 2}, kSunday);
  if (candlemas.month) JoinOn(candlemas, names::kCandlemas, kNoMark);
  SetOn(3, 8, names::kWomensDay, kNoMark);
  SetOn(3, 19, names::kMinnaCanthDay, kNoMark);
  SetOn(4, 1, names::kAprilFools, kNoMark);
  SetOn(4, 7, names::kWorldHealthDay, kNoMark);
  SetOn(4, 9, names::kAgricolaDay, kFlag);
  SetOn(4, 27, names::kVeteransDay, kFlag);
  SetOn(5, 1, names::kMayDay, kFlag | kRed);
  SetOn(5, 9, names::kEuropeDay, kNoMark);
  SetOn(5, 12, names::kSnellmanDay, kFlag);
  MonthDay mothers_day = FindWeekday(year, MonthDay{5, 8}, kSunday);
  if (mothers_day.month) {
    JoinOn(mothers_day, names::kMothersDay, kFlag);
    JoinOn(MonthDay{5, mothers_day.day + 7}, names::kFallenDay, kFlag);  // 15-21 May
  }
  SetOn(6, 4, names::kFlagDayOfArmy, kFlag);
  SetOn(6, 5, names::kEnvironmentDay, kNoMark);
  MonthDay midsummer = FindWeekday(year, MonthDay{6, 20}, kSaturday);
  if (midsummer.month) SetOn(6, midsummer.day, names::kMidsummerDay, kFlag | kRed);
  SetOn(7, 6, names::kLeinoDay, kFlag);
  SetOn(7, 17, names::kDemocracyDay, kNoMark);
  SetOn(7, 27, names::kSleepyheadDay, kNoMark);
  MonthDay michaelmas = FindWeekday(year, MonthDay{9, 29}, kSunday);
  if (michaelmas.month) SetOn(michaelmas.month, michaelmas.day, names::kMichaelmas, kNoMark);
  SetOn(10, 20, names::kChildrensDay, kNoMark);
  SetOn(10, 10, names::kKiviDay, kFlag);
  SetOn(10, 16, names::kFoodDay, kNoMark);
  SetOn(10, 24, names::kUnDay, kFlag);
  SetOn(10, 31, names::kHalloween, kNoMark);
  // A flag day, not a public holiday: no red mark.
  SetOn(11, 6, names::kSwedishDay, kFlag);
  MonthDay fathers_day = FindWeekday(year, MonthDay{11, 8}, kSunday);
  if (fathers_day.month) SetOn(11, fathers_day.day, names::kFathersDay, kFlag | kRed);
  // All Saints' Day is a public holiday on each of its seven dates; on
  // 31 October it replaces Halloween.
  MonthDay all_saints = FindWeekday(year, MonthDay{10, 31}, kSaturday);
  if (all_saints.month == 10)
    SetOn(10, 31, names::kAllSaintsDay, kRed);
  else if (all_saints.month == 11)
    JoinOn(all_saints, names::kAllSaintsDay, kRed);
  SetOn(12, 6, names::kIndependenceDay, kFlag | kRed);
  SetOn(12, 10, names::kHumanRightsDay, kNoMark);
  SetOn(12, 13, names::kLuciaDay, kNoMark);
  SetOn(12, 24, names::kChristmasEve, kNoMark);
  SetOn(12, 25, names::kChristmasDay, kRed);
  SetOn(12, 26, names::kStStephensDay, kRed);
  SetOn(12, 28, names::kInnocentsDay, kNoMark);
}

// The Sunday among 22 to 28 March, moved off Easter Day and Palm Sunday to
// the Sunday before Palm Sunday (8 to 21 March).
void PlaceAnnunciation(int year) {
  MonthDay sunday = FindWeekday(year, MonthDay{3, 22}, kSunday);
  if (!sunday.month) return;
  const char* text = YearTable[3][sunday.day].Holiday;
  if (strcmp(text, names::kEasterDay) == 0)
    sunday.day -= 14;
  else if (strcmp(text, names::kPalmSunday) == 0)
    sunday.day -= 7;
  SetOn(3, sunday.day, names::kAnnunciation, kRed);
}

}  // namespace

void BuildYearTable(uint16_t year) {
  ClearAndWriteWeekdays(year);
  PlaceFixedDays(year);
  PlaceMovableFeasts(year);
  PlaceAnnunciation(year);
  FillFinNames();
  FillSweNames();
}

}  // namespace kalendo
