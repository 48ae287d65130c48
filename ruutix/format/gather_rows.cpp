#include "ruutix/format/gather_rows.h"

#include "ruutix/text/bounded_text.h"

namespace ruutix {

namespace {

// What no row holds, so the first row is never taken for a repeat.
const std::string_view kNoPreviousText = "eioleeiole";

}  // namespace

GatheredTimes GatherRows(std::string_view record, const RecordRow& current, long count,
                         char* out, size_t capacity) {
  GatheredTimes times{kAfterTime, kAfterTime};
  // Once a row has been cut (never inside a "%b"), nothing more is added,
  // so the text ends there.
  TextBuilder gathered(out, capacity);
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
      gathered.AppendWholeMarks(row.text);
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
        if (!gathered.AppendWholeMarks(row.text)) break;
      break;
    }
  }
  if (count == 1 && !IsAfterSentinel(row)) times.end_time = NextRow(record, row).time;
  return times;
}

}  // namespace ruutix
