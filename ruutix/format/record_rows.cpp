/*
 * Rows are found by searching for the marker that opens each and the one that closes it: a walk
 * starts at FirstRow and passes each result to NextRow, and the row texts are views that need the
 * record kept alive.
 */
#include "ruutix/format/record_rows.h"

#include "ruutix/text/leading_decimal.h"

namespace ruutix {

namespace {

const std::string_view kRowMarker(kRowMark, kRowMarkLength);

RecordRow RowAt(std::string_view record, size_t marker) {
  RecordRow row;
  row.marker = marker;
  size_t time_begin = marker + kRowMarker.size();
  size_t following = record.find(kRowMarker, time_begin);
  size_t row_end = following == std::string_view::npos ? record.size() : following;
  // Clamped to the row's end, so a row cut short leaves an empty text and the next marker is not
  // read as time.
  size_t time_length =
      row_end - time_begin < kRowTimeLength ? row_end - time_begin : kRowTimeLength;
  row.time = static_cast<int>(LeadingDecimal(record.data() + time_begin, time_length));
  size_t text_begin = time_begin + time_length;
  row.text = record.substr(text_begin, row_end - text_begin);
  // The marker after the last row ends that row; a row begins only where
  // something follows its marker.
  row.has_next = following != std::string_view::npos &&
                 following + kRowMarker.size() < record.size();
  // This is npos when no marker follows, so has_next must be tested first.
  row.next_marker = following;
  return row;
}

}  // namespace

bool FirstRow(std::string_view record, RecordRow* row) {
  size_t marker = record.find(kRowMarker);
  if (marker == std::string_view::npos || marker + kRowMarker.size() >= record.size())
    return false;
  *row = RowAt(record, marker);
  return true;
}

RecordRow NextRow(std::string_view record, const RecordRow& row) {
  return RowAt(record, row.next_marker);
}

}  // namespace ruutix
