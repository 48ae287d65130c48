// Reading the rows of a channel record (ruutix/listing/record_format.h) in
// place: the record is not copied or cut. r0 is the before-sentinel.
#pragma once

#include <stddef.h>

#include <string_view>

#include "ruutix/listing/record_format.h"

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
inline bool IsAfterSentinel(const RecordRow& row) {
  return row.time == kAfterTime || !row.has_next;
}

}  // namespace ruutix
