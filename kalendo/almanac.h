// Kalendo's state as one type: whether it is started and how often, the
// year tables, the date the clock showed last, and the clock it reads.
// front.cpp makes the one instance the exports run on; tests make their
// own on a clock of their own.
//
// Every function may run on several threads at once. The start state and
// the date are atomic; the tables are shared as SharedYearTables says (no
// lock unless a year must be built); each answer is written into a text of
// the calling thread's own (kalendo/answer_text.h), valid until that thread
// calls the same function again.
//
// Each data function reads the clock first; the table is built by StartUp,
// and again by a data function that finds no table of its date's year
// once a table has been built (a host that runs on past New Year).
#pragma once

#include <stdint.h>

#include <atomic>

#include "kalendo/day_record.h"
#include "kalendo/shared_year_tables.h"
#include "platform/clock.h"

namespace kalendo {

// The date as the library keeps it: each part cut to 16 bits.
struct CurrentDate {
  uint16_t year;   // 0 until the first reading
  uint16_t month;  // [1, 12] after it
  uint16_t day;    // [1, 31] after it
};

class Almanac {
 public:
  explicit Almanac(const platform::Clock& clock = platform::SystemClock()) : clock_(clock) {}
  Almanac(const Almanac&) = delete;
  Almanac& operator=(const Almanac&) = delete;

  // dllstartup: counts the start, reads today, builds its year, then sets
  // the started state. Returns the new start count (1, 2, ...).
  int32_t StartUp();
  // dllshutdown: clears the started state, keeps the tables. Returns 0.
  int32_t ShutDown();

  // GetNameDay: the day's Finnish and/or Swedish names. Each switch is yes
  // for "K", "k" or "1" and no for "E", "e" or "0"; "0" as separator is
  // CR LF. Empty text while not started, and for a separator longer than
  // a path.
  const char* NameDay(const char* show_finnish, const char* show_swedish,
                      const char* separator);
  // GetHoliday: the day's holiday text, with "." after it on a red day
  // when the switch is "K" or "k".
  const char* Holiday(const char* red_switch);
  // GetFlag: a copy of the picture path on a flag day, else empty text
  // (also for a path longer than Windows allows).
  const char* Flag(const char* picture_path);

  // The date of the last clock reading.
  CurrentDate Today() const;

 private:
  // Reads the clock and keeps its date.
  CurrentDate RefreshToday();
  // Today's record, after RefreshToday.
  TNewDay TodaysRecord();

  const platform::Clock clock_;
  std::atomic<bool> started_{false};
  std::atomic<uint32_t> start_count_{0};  // wraps after 2^32 starts, never overflows
  std::atomic<uint64_t> today_{0};        // year << 32 | month << 16 | day
  SharedYearTables tables_;
};

}  // namespace kalendo
