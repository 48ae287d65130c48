#include "ruutix/gather_rows.h"

#include <string.h>

namespace ruutix {

namespace {

// What no row holds, so the first row is never taken for a repeat.
const std::string_view kNoPreviousText = "eioleeiole";

// Appends as much of `text` as fits; false when it was cut.
bool Append(char* out, size_t capacity, size_t* length, std::string_view text) {
  size_t room = capacity - 1 - *length;
  size_t n = text.size() < room ? text.size() : room;
  memcpy(out + *length, text.data(), n);
  *length += n;
  out[*length] = '\0';
  return n == text.size();
}

}  // namespace

GatheredTimes GatherRows(std::string_view record, const RecordRow& current, long count,
                         char* out, size_t capacity) {
  GatheredTimes times{9999, 9999};
  size_t length = 0;
  out[0] = '\0';
  std::string_view previous = kNoPreviousText;
  RecordRow row = current;
  bool first_read = true;
  long k = 0;
  while (k < count) {
    // The first read is the current row; after that the next row, except
    // that the after-sentinel is read again and again.
    if (!first_read && !IsAfterSentinel(row)) row = NextRow(record, row);
    first_read = false;

    // A repeat is a row with the same text as the row taken before it. (A
    // test for "contains" would hide "Kymmenen Uutiset" after "Uutiset"
    // when the row template shows no time.)
    long place;
    if (row.text != previous || IsAfterSentinel(row)) {
      Append(out, capacity, &length, row.text);
      previous = row.text;
      place = k;
    } else {
      place = k - 1;  // a repeat
    }
    if (place == 0) times.start_time = row.time;
    if (place == 1) times.end_time = row.time;
    k = place + 1;
    // The after-sentinel fills every place left, and from the third place
    // on no time changes: add its text at once (as far as it fits), so a
    // huge count costs no more than the buffer.
    if (IsAfterSentinel(row) && k >= 2) {
      for (; k < count && !row.text.empty(); ++k)
        if (!Append(out, capacity, &length, row.text)) break;
      break;
    }
  }
  if (count == 1 && !IsAfterSentinel(row)) times.end_time = NextRow(record, row).time;
  return times;
}

}  // namespace ruutix
