#include "kalendo/almanac.h"

#include <string.h>

#include "kalendo/answer_text.h"
#include "platform/ansi_upper.h"

namespace kalendo {
namespace {

// The answers, each a text of the calling thread's own: both name lists
// and a separator as long as a path; the holiday text and a "."; a path.
thread_local char t_name_day_answer[2 * kNamesBytes + kPathAnswerBytes];
thread_local char t_holiday_answer[kHolidayBytes + 1];
thread_local char t_flag_answer[kPathAnswerBytes];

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

}  // namespace

CurrentDate Almanac::Today() const {
  uint64_t packed = today_.load(std::memory_order_relaxed);
  return CurrentDate{static_cast<uint16_t>(packed >> 32), static_cast<uint16_t>(packed >> 16),
                     static_cast<uint16_t>(packed)};
}

CurrentDate Almanac::RefreshToday() {
  platform::LocalDateTime now = clock_.LocalNow();
  CurrentDate today{static_cast<uint16_t>(now.year), static_cast<uint16_t>(now.month),
                    static_cast<uint16_t>(now.day)};
  today_.store(uint64_t{today.year} << 32 | uint64_t{today.month} << 16 | today.day,
               std::memory_order_relaxed);
  return today;
}

TNewDay Almanac::TodaysRecord() {
  CurrentDate today = RefreshToday();
  return tables_.CopyRecord(today.year, today.month, today.day);
}

int32_t Almanac::StartUp() {
  int32_t count = static_cast<int32_t>(start_count_.fetch_add(1) + 1u);
  tables_.Build(RefreshToday().year);
  // Set once the table is there: a name-day call on another thread never
  // sees a started library without one.
  started_.store(true);
  return count;
}

int32_t Almanac::ShutDown() {
  started_.store(false);
  return 0;
}

const char* Almanac::NameDay(const char* show_finnish, const char* show_swedish,
                             const char* separator) {
  char* answer = t_name_day_answer;
  const size_t capacity = sizeof t_name_day_answer;
  CurrentDate today = RefreshToday();
  if (!started_.load()) return JoinAnswer(answer, capacity, {});
  const char* between = strcmp(separator, "0") == 0 ? "\r\n" : separator;
  Switch finnish = ReadSwitch(show_finnish);
  Switch swedish = ReadSwitch(show_swedish);
  const TNewDay record = tables_.CopyRecord(today.year, today.month, today.day);
  if (finnish == Switch::kYes && swedish == Switch::kNo)
    return JoinAnswer(answer, capacity, {record.FinNames});
  if (finnish == Switch::kNo && swedish == Switch::kYes)
    return JoinAnswer(answer, capacity, {record.SweNames});
  if (finnish == Switch::kNo && swedish == Switch::kNo) return JoinAnswer(answer, capacity, {});
  // Both asked for, or a switch that is neither yes nor no.
  return JoinAnswer(answer, capacity, {record.FinNames, between, record.SweNames});
}

const char* Almanac::Holiday(const char* red_switch) {
  const TNewDay record = TodaysRecord();
  // The record's text ends within its kHolidayBytes, so the "." fits.
  bool marked = UpperIs(red_switch, 'K') && record.IsRedDay == 1 && record.Holiday[0] != '\0';
  return JoinAnswer(t_holiday_answer, sizeof t_holiday_answer,
                    {record.Holiday, marked ? "." : ""});
}

const char* Almanac::Flag(const char* picture_path) {
  bool flag_day = TodaysRecord().IsFlagDay == 1;
  return JoinAnswer(t_flag_answer, sizeof t_flag_answer, {flag_day ? picture_path : ""});
}

}  // namespace kalendo
