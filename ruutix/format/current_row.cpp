#include "ruutix/format/current_row.h"

namespace ruutix {

namespace {

RecordRow AfterSentinel(std::string_view record, RecordRow row) {
  while (!IsAfterSentinel(row)) row = NextRow(record, row);
  return row;
}

// Walks on from r0 over `day_changes` places where the times fall back (a
// new day's programmes) and returns the row where the walk stopped; the
// last row of an ascending run seen on the way becomes *current.
RecordRow SkipDayChanges(std::string_view record, const RecordRow& r0, int day_changes,
                         RecordRow* current) {
  int previous_time = r0.time;
  int changes = 0;
  RecordRow row = r0;
  while (row.has_next) {
    row = NextRow(record, row);
    if (row.time >= previous_time && row.time != kAfterTime) {
      *current = row;
      previous_time = row.time;
      continue;
    }
    previous_time = row.time;
    if (IsAfterSentinel(row)) {
      *current = row;
      return row;
    }
    if (++changes == day_changes) return row;
  }
  // A record without its after-sentinel ends at its last row.
  *current = row;
  return row;
}

}  // namespace

RecordRow FindCurrentRow(std::string_view record, const RecordRow& r0, int day_difference,
                         int now) {
  if (day_difference > 2) return AfterSentinel(record, r0);
  if (day_difference < 0) return r0;

  RecordRow current = r0;
  RecordRow row = r0;
  if (day_difference > 0) row = SkipDayChanges(record, r0, day_difference, &current);

  // The ascending run from the starting row, up to the first time after now.
  int previous_time = -1000;
  for (;;) {
    if (row.time < previous_time || row.time > now) break;
    current = row;
    previous_time = row.time;
    if (!row.has_next) break;
    row = NextRow(record, row);
  }
  return current;
}

}  // namespace ruutix
