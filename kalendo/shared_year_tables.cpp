#include "kalendo/shared_year_tables.h"

#include <thread>

namespace kalendo {

// Every operation on `year` and `readers` is sequentially consistent: a
// reader counts itself in and then looks at the year again, a build marks
// the year and then looks at the count, so either the build sees the
// reader and waits, or the reader sees the mark and keeps off.
bool SharedYearTables::CopyIfHolds(Table& table, uint16_t year, int month, int day,
                                   TNewDay* out) {
  if (table.year.load() != year) return false;
  table.readers.fetch_add(1);
  bool holds = table.year.load() == year;
  if (holds) *out = RecordOf(table.records, month, day);
  table.readers.fetch_sub(1);
  return holds;
}

void SharedYearTables::Build(uint16_t year) { BuildLocked(year, false); }

void SharedYearTables::BuildLocked(uint16_t year, bool only_if_missing) {
  std::lock_guard<std::mutex> lock(build_mutex_);
  if (only_if_missing && (tables_[0].year.load() == year || tables_[1].year.load() == year))
    return;
  int target = newest_.load() == 0 ? 1 : 0;
  Table& table = tables_[target];
  table.year.store(kNoYear);
  while (table.readers.load() != 0) std::this_thread::yield();
  BuildYearTable(table.records, year);
  table.year.store(year);
  newest_.store(target);
}

TNewDay SharedYearTables::CopyRecord(uint16_t year, int month, int day) {
  TNewDay record;
  // A build for another year may take the table between the look and the
  // copy; then look again. Two years are held at once, so only calls of
  // three different years at the same moment can make this go round more
  // than twice.
  for (;;) {
    if (CopyIfHolds(tables_[0], year, month, day, &record) ||
        CopyIfHolds(tables_[1], year, month, day, &record))
      return record;
    if (newest_.load() < 0) return TNewDay{};
    BuildLocked(year, true);
  }
}

}  // namespace kalendo
