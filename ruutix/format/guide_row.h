// The programme on air in a guide record, by the instant: the row whose
// span (ruutix/listing/channel_records.h) holds now, start <= now < end.
// The site's records carry only HH:MM times and use current_row.h.
#pragma once

#include <stdint.h>

#include <string_view>
#include <vector>

#include "ruutix/format/record_rows.h"
#include "ruutix/listing/channel_records.h"

namespace ruutix {

struct GuideRow {
  RecordRow row;            // the first row shown
  int32_t start_time;       // the programme's start for the progress bar, or kNotOnAir
  int32_t end_time;         // its end, or kNotOnAir
};

// `now` in UTC seconds. A record whose spans do not match its rows ends at
// its last row that has one.
GuideRow FindGuideRow(std::string_view record, const RecordRow& r0,
                      const std::vector<GuideRowSpan>& spans, int64_t now);

// Seconds from kGuideTimeEpoch as the progress bar takes them; kNotOnAir
// outside what 32 bits hold.
int32_t GuideTime(int64_t utc_seconds);

}  // namespace ruutix
