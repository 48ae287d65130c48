#include "kalendo/answers.h"

#include <string.h>

#include <string>

#include "kalendo/current_date.h"
#include "kalendo/year_table.h"
#include "platform/ansi_upper.h"

namespace kalendo {
namespace {

std::string g_name_day_result;
std::string g_holiday_result;
std::string g_flag_result;

enum class Switch { kYes, kNo, kOther };

// Whole-text comparison of the upper-cased text, after "1" and "0". The
// upper-casing works on a copy: the host's text is never changed, and only
// a one-letter text can become "K" or "E".
bool UpperIs(const char* text, char letter) {
  if (strlen(text) != 1) return false;
  char copy[2] = {text[0], '\0'};
  platform::AnsiUpperInPlace(copy, 1);
  return copy[0] == letter;
}

Switch ReadSwitch(const char* text) {
  if (strcmp(text, "1") == 0) return Switch::kYes;
  if (strcmp(text, "0") == 0) return Switch::kNo;
  if (UpperIs(text, 'K')) return Switch::kYes;
  if (UpperIs(text, 'E')) return Switch::kNo;
  return Switch::kOther;
}

const TNewDay& Today() { return RecordOf(CurMonth, CurDay); }

// Reads today's date; when a table has been built and the year has changed
// since (a host that runs on past New Year), builds the new year's table
// first, as dllstartup does but without counting a start.
void RefreshTodayAndYear() {
  RefreshToday();
  if (TableYear != 0 && TableYear != CurYear) {
    BuildYearTable(CurYear);
    TableYear = CurYear;
  }
}

}  // namespace

int32_t StartUp() {
  // Counted in unsigned arithmetic: after 2^31 starts it wraps, never overflows.
  StartCount = static_cast<int32_t>(static_cast<uint32_t>(StartCount) + 1u);
  int32_t count = StartCount;
  Started = true;
  RefreshToday();
  BuildYearTable(CurYear);
  TableYear = CurYear;
  return count;
}

int32_t ShutDown() {
  Started = false;
  return 0;
}

const char* NameDayText(const char* show_finnish, const char* show_swedish,
                        const char* separator) {
  g_name_day_result.clear();
  RefreshTodayAndYear();
  const char* between = strcmp(separator, "0") == 0 ? "\r\n" : separator;
  if (!Started) return g_name_day_result.c_str();
  Switch finnish = ReadSwitch(show_finnish);
  Switch swedish = ReadSwitch(show_swedish);
  const TNewDay& record = Today();
  if (finnish == Switch::kYes && swedish == Switch::kNo) {
    g_name_day_result = record.FinNames;
  } else if (finnish == Switch::kNo && swedish == Switch::kYes) {
    g_name_day_result = record.SweNames;
  } else if (finnish == Switch::kNo && swedish == Switch::kNo) {
    // nothing shown
  } else {
    // Both asked for, or a switch that is neither yes nor no.
    g_name_day_result = record.FinNames;
    g_name_day_result += between;
    g_name_day_result += record.SweNames;
  }
  return g_name_day_result.c_str();
}

const char* HolidayText(const char* red_switch) {
  RefreshTodayAndYear();
  const TNewDay& record = Today();
  g_holiday_result = record.Holiday;
  if (UpperIs(red_switch, 'K') && record.IsRedDay == 1 && !g_holiday_result.empty())
    g_holiday_result += '.';
  return g_holiday_result.c_str();
}

const char* FlagText(const char* picture_path) {
  RefreshTodayAndYear();
  if (Today().IsFlagDay == 1)
    g_flag_result = picture_path;
  else
    g_flag_result.clear();
  return g_flag_result.c_str();
}

}  // namespace kalendo
