// Rows of a channel record, as the refresh stage leaves it:
//
//   "080302<rEt>-999 -%b<rEt>203020:30 News%b<rEt>9999 -%b<rEt>"
//
// a six-digit day key, then rows that each begin with the marker "<rEt>"
// and four characters of start time, and one more marker after the last
// row. r0 is the before-sentinel (-999); the after-sentinel (9999) is last.
// The rows are read in place: the record is not copied or cut.
#ifndef RUUTIX_RECORD_ROWS_H
#define RUUTIX_RECORD_ROWS_H

#include <stddef.h>

#include <string_view>

namespace ruutix {

struct RecordRow {
  size_t marker = 0;      // position of the row's "<rEt>"
  int time = 0;           // its four time characters read as a decimal number
  std::string_view text;  // after the time, up to the next marker
  bool has_next = false;  // another row follows
  size_t next_marker = 0; // where that row begins, when has_next
};

// r0, the row at the record's first marker. False when the record has none.
bool FirstRow(std::string_view record, RecordRow* row);

// The row after `row`. Preconditions: row.has_next.
RecordRow NextRow(std::string_view record, const RecordRow& row);

// The row with the after-sentinel's time 9999, or the last row of a record
// that lacks one, so that walking the rows always ends there.
inline bool IsAfterSentinel(const RecordRow& row) { return row.time == 9999 || !row.has_next; }

}  // namespace ruutix

#endif
