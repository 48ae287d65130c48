// The year tables that the data calls of every thread read from.
//
// Two tables, each marked with the year it holds and counting the calls
// reading it. A call finds the table of its date's year and copies its
// record out with a few atomic operations and no lock. Only when neither
// table holds that year (a start, or the first call of a new year) does a
// call take the lock and build the year into the table not built last,
// first marking that table as holding no year and waiting until the calls
// reading it have left. Around midnight of New Year the old and the new
// year are both held, so calls that read the clock on either side of it
// find their own year.
#pragma once

#include <stdint.h>

#include <atomic>
#include <mutex>

#include "kalendo/day_record.h"
#include "kalendo/year_table.h"

namespace kalendo {

class SharedYearTables {
 public:
  SharedYearTables() = default;
  SharedYearTables(const SharedYearTables&) = delete;
  SharedYearTables& operator=(const SharedYearTables&) = delete;

  // Builds `year` into the table not built last, even when the other one
  // holds that year already (as dllstartup rebuilds).
  void Build(uint16_t year);

  // The record of `month` and `day` in the table of `year`, which is built
  // first when neither table holds it. Before the first build: an empty
  // record (the table as loaded), and nothing is built.
  TNewDay CopyRecord(uint16_t year, int month, int day);

 private:
  static const int32_t kNoYear = -1;

  struct Table {
    std::atomic<int32_t> year{kNoYear};  // [0, 65535], or kNoYear while empty or rebuilt
    std::atomic<int32_t> readers{0};     // calls copying a record out of it
    YearTable records;
  };

  // Copies the record out of `table` when it holds `year`.
  static bool CopyIfHolds(Table& table, uint16_t year, int month, int day, TNewDay* out);
  // Build's work; `only_if_missing` leaves a year that a table holds alone.
  void BuildLocked(uint16_t year, bool only_if_missing);

  Table tables_[2];
  std::atomic<int> newest_{-1};  // the index of the table built last; -1 before any
  std::mutex build_mutex_;       // one build at a time
};

}  // namespace kalendo
